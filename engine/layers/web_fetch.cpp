/*
 * Sends one request to a host and collects the answer until the peer closes. WebFetch runs the
 * steps on a socket of its own and stops at the first that fails: connect and send, receive into a
 * local buffer, cut the body out of the reply. Callers that need other limits or a stop check use
 * ConnectAndSend and ReceiveUntilClosed themselves, with a socket they close.
 */
#include "layers/web_fetch.h"

#include <chrono>
#include <cwctype>

#include "geo_number_text.h"
#include "geo_socket.h"
#include "layers/web_reply.h"

namespace korvath_map {

namespace {

constexpr int32_t kConnectSeconds = 1;
// A tile or static image: 3 s of silence or data after 10 s end it.
constexpr ReceiveLimits kReplyLimits{3000000, 1024, 10};
constexpr uint16_t kDefaultPort = 80;

bool SafeInHeaderLine(const Geo_string& text) {
  for (wchar_t c : text)
    if (c <= L' ' || c == 0x7F) return false;
  return !text.empty();
}

}  // namespace

std::optional<WebHost> ParseWebHost(const Geo_string& written) {
  if (!SafeInHeaderLine(written)) return std::nullopt;
  WebHost host;
  const size_t colon = written.rfind(L':');
  if (colon == Geo_string::npos) {
    host.name = written;
    host.port = kDefaultPort;
    return host;
  }
  const std::wstring_view digits = std::wstring_view(written).substr(colon + 1);
  // Five digits keep the number at 99999 or less before the range check below; "name:" with
  // nothing after the colon is refused here too.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  for (wchar_t c : digits)
    if (!std::iswdigit(c)) return std::nullopt;
  const long port = Geo_TextToLong(digits);
  if (colon == 0 || port < 1 || port > 65535) return std::nullopt;
  host.name = written.substr(0, colon);
  host.port = static_cast<uint16_t>(port);
  return host;
}

bool ConnectAndSend(Geo_Socket& socket, const WebHost& host, const std::string& request) {
  if (host.name.empty() || request.empty()) return false;
  return socket.connectTimeout(host.name, host.port, kConnectSeconds) &&
         socket.sendAll(request.data(), static_cast<int32_t>(request.size()), 0);
}

bool ReceiveUntilClosed(Geo_Socket& socket, Geo_Event* cancel, const ReceiveLimits& limits,
                        const std::function<bool()>& stopAfter, std::vector<uint8_t>* received) {
  const int cancelFd = cancel ? cancel->getHandle() : -1;
  const uint64_t maxReply = MaxReplyBytes();
  const auto start = std::chrono::steady_clock::now();
  std::vector<uint8_t> chunk(size_t(limits.chunkBytes));
  for (;;) {
    const int32_t ready = socket.waitReadableOr(cancelFd, limits.silenceMicroseconds);
    if (ready <= 0 || ready == GEO_WAIT_OTHER) return false;
    const int32_t n = socket.recv(chunk.data(), limits.chunkBytes, 0);
    // An error ends the loop just as a close does. For WebFetch a reply cut short this way still
    // fails the length check in ExtractReplyBody.
    if (n <= 0) return true;
    // Tested before the insert, so the buffer never grows past the bound, which here counts the
    // HTTP header as well as the body.
    if (received->size() + size_t(n) > maxReply) return false;
    received->insert(received->end(), chunk.data(), chunk.data() + n);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Whole seconds are compared: with a limit of 10, data at 10.9 s still pass and at 11 s fail.
    // A close is not timed, as it returns above.
    if (limits.longestSeconds > 0 &&
        std::chrono::duration_cast<std::chrono::seconds>(elapsed).count() > limits.longestSeconds)
      return false;
    if (stopAfter && stopAfter()) return false;
  }
}

bool WebFetch(const WebHost& host, const std::string& request, Geo_Event* cancel,
              std::vector<uint8_t>* body) {
  if (!body) return false;
  Geo_Socket socket;
  std::vector<uint8_t> received;
  const bool fetched = ConnectAndSend(socket, host, request) &&
                       ReceiveUntilClosed(socket, cancel, kReplyLimits, {}, &received) &&
                       ExtractReplyBody(received.data(), received.size(), MaxReplyBytes(), body);
  socket.close(false);
  return fetched;
}

}  // namespace korvath_map
