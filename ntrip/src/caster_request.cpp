/*
 * Builds the GET requests for the source table and for a correction stream. Both start from
 * RequestHead, which leaves its last header line open, so each caller either adds the
 * Authorization line or closes the request with the blank line. The functions share no state.
 */
#include "caster_request.h"

#include <cstdint>

namespace {

// Casters serve only clients whose User-Agent begins "NTRIP".
std::string RequestHead(std::string_view mountPoint, std::string_view address) {
  std::string head = "GET /";
  head.append(mountPoint);
  head += " HTTP/1.1\r\nHost: ";
  head.append(address);
  head +=
      "\r\nNtrip-Version: Ntrip/2.0\r\nUser-Agent: NTRIP NtripClientPOSIX/$Revision: 1.50 $\r\n"
      "Connection: close";
  return head;
}

}  // namespace

std::string TableRequest(std::string_view address) { return RequestHead({}, address) + "\r\n\r\n"; }

std::string SessionRequest(std::string_view mountPoint, std::string_view address,
                           std::string_view user, std::string_view password) {
  return RequestHead(mountPoint, address) + "\r\nAuthorization: Basic " +
         EncodeCredentials(user, password) + "\r\n\r\n";
}

std::string EncodeCredentials(std::string_view user, std::string_view password) {
  // A password without a user is still encoded, as ":password".
  if (user.empty() && password.empty()) return {};
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string plain(user);
  plain += ':';
  plain.append(password);
  std::string encoded;
  // Four characters for each started group of three bytes: 4 bytes give 8.
  encoded.reserve((plain.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < plain.size(); i += 3) {
    const std::size_t left = plain.size() - i;
    // The unsigned cast keeps bytes above 127 from sign-extending over the rest of the group.
    // "a:b" becomes "YTpi"; "a:" has two bytes left and becomes "YTo=".
    std::uint32_t group = static_cast<std::uint8_t>(plain[i]) << 16;
    if (left > 1) group |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(plain[i + 1])) << 8;
    if (left > 2) group |= static_cast<std::uint8_t>(plain[i + 2]);
    encoded += kAlphabet[(group >> 18) & 63];
    encoded += kAlphabet[(group >> 12) & 63];
    encoded += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    encoded += left > 2 ? kAlphabet[group & 63] : '=';
  }
  return encoded;
}
