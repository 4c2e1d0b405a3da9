/*
 * Finds the body of an HTTP reply in a block of received bytes. ExtractReplyBody has
 * ParseReplyHeader locate the empty line, check the status and read the declared length, then
 * tests that length before it copies anything. MaxReplyBytes supplies the size bound that callers
 * pass in.
 */
#include "layers/web_reply.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "geo_env_setting.h"

namespace korvath_map {

namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kLengthName = "Content-Length";
// The name and the ": " assumed to follow it.
constexpr size_t kLengthValueAt = 16;

bool StatusSaysOk(std::string_view line) {
  // Written as i + 1 so that an empty line does not wrap the size below zero. The pair may stand
  // anywhere: "HTTP/1.1 200 OK" passes.
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    if ((line[i] | 0x20) == 'o' && (line[i + 1] | 0x20) == 'k') return true;
  }
  return false;
}

int64_t LengthValue(std::string_view line) {
  if (line.size() <= kLengthValueAt) return -1;
  const std::string_view digits = line.substr(kLengthValueAt);
  uint64_t value = 0;
  // Reading stops at the first character that is not a digit; a minus sign fails, since the value
  // is unsigned.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end == digits.data() || value > uint64_t(INT64_MAX)) return -1;
  return static_cast<int64_t>(value);
}

}  // namespace

uint64_t MaxReplyBytes() {
  const std::optional<long> set = Geo_GetEnvNumber("OMBRIX_TILE_MAX_REPLY");
  return set && *set > 0 ? static_cast<uint64_t>(*set) : kDefaultMaxReply;
}

int64_t ParseReplyHeader(const uint8_t* bytes, size_t length, size_t* headerLength) {
  if (!bytes) return -1;
  const std::string_view text(reinterpret_cast<const char*>(bytes), length);
  const size_t end = text.find(kHeaderEnd);
  if (end == std::string_view::npos) return -1;
  // Set before the status and length are checked, so it can be written even when the result is -1.
  if (headerLength) *headerLength = end + kHeaderEnd.size();

  std::string_view header = text.substr(0, end);
  size_t lineEnd = header.find(kLineEnd);
  if (!StatusSaysOk(header.substr(0, lineEnd))) return -1;
  // The last header line has no line end left after the cut above, so it is tested first and then
  // ends the loop.
  while (lineEnd != std::string_view::npos) {
    header.remove_prefix(lineEnd + kLineEnd.size());
    lineEnd = header.find(kLineEnd);
    const std::string_view line = header.substr(0, lineEnd);
    if (line.substr(0, kLengthName.size()) == kLengthName) return LengthValue(line);
  }
  return -1;
}

bool ExtractReplyBody(const uint8_t* bytes, size_t length, uint64_t maxReply,
                      std::vector<uint8_t>* body) {
  size_t headerLength = 0;
  const int64_t bodyLength = ParseReplyHeader(bytes, length, &headerLength);
  if (bodyLength < 1 || uint64_t(bodyLength) > maxReply) return false;
  // The header lies within the bytes, so this subtraction cannot wrap, whereas adding the two
  // lengths might.
  if (uint64_t(bodyLength) > length - headerLength) return false;
  if (body) body->assign(bytes + headerLength, bytes + headerLength + bodyLength);
  return true;
}

}  // namespace korvath_map
