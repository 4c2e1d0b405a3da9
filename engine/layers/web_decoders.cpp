/*
 * Turns the encoded texts of the map services into numbers, keeping no state between calls.
 * Polyline text is consumed through one shared index, and each completed pair moves a running
 * position that is appended as a point. A conversion reply is split at commas, checked for length
 * and status, and then its second and third parts go through the base64 variant and are read as
 * decimal text.
 */
#include "layers/web_decoders.h"

#include <optional>

#include "geo_number_text.h"

namespace korvath_map {

namespace {

constexpr int kPolylineOffset = 63;
constexpr int kContinueBit = 0x20;
constexpr double kPolylineUnit = 1e-5;

// One value from `i` on; none when the text ends inside it.
std::optional<int32_t> PolylineValue(std::string_view text, size_t& i) {
  uint32_t result = 0;
  int shift = 0;
  for (;;) {
    if (i >= text.size()) return std::nullopt;
    const int c = static_cast<unsigned char>(text[i++]) - kPolylineOffset;
    // Groups from the 32nd bit on are dropped, because shifting a 32-bit number that far is
    // undefined; their characters are still consumed, so the next value starts at the right place.
    if (shift < 32) result |= uint32_t(c & 31) << shift;
    shift += 5;
    if (c < kContinueBit) break;
  }
  // "A" (65) gives 2 and so the value 1; "@" (64) gives 1, whose half 0 is inverted to -1.
  const int32_t half = static_cast<int32_t>(result) >> 1;
  return (result & 1) ? ~half : half;
}

int Base64VariantValue(wchar_t symbol) {
  if (symbol >= L'A' && symbol <= L'Z') return symbol - L'A';
  if (symbol >= L'a' && symbol <= L'z') return symbol - L'a' + 26;
  if (symbol >= L'0' && symbol <= L'9') return symbol - L'0' + 52;
  if (symbol == L'*') return 62;
  if (symbol == L'-') return 63;
  return 0;
}

constexpr wchar_t kBase64End = L'[';
// A decoded value is read as text of at most this many bytes.
constexpr int32_t kValueTextBytes = 127;
constexpr size_t kStatusAt = 9;
constexpr size_t kValueAt = 5;
constexpr size_t kMinPartLength = 10;
constexpr size_t kXDigits = 10;
constexpr size_t kYDigits = 9;

// The number one part's value decodes to, read as text up to its first
// zero byte and cut to `keep` characters; none when it decodes to no byte.
std::optional<double> DecodedValue(std::wstring_view part, size_t keep) {
  // The 10-character minimum checked by ParseConvertReply keeps this length from wrapping; a part
  // of exactly 10 leaves 4 symbols.
  const std::wstring_view coded = part.substr(kValueAt, part.size() - kValueAt - 1);
  // One byte longer than the decoder may fill, so a zero byte always ends the text.
  char bytes[kValueTextBytes + 1] = {};
  const int32_t n = DecodeBase64Variant(coded, reinterpret_cast<uint8_t*>(bytes), kValueTextBytes);
  if (n < 1) return std::nullopt;
  const std::string_view text(bytes);
  return Geo_TextToDouble(text.substr(0, keep));
}

}  // namespace

void DecodePolyline(std::string_view text, std::vector<RoutePoint>* out) {
  if (!out) return;
  double latitude = 0, longitude = 0;
  size_t i = 0;
  while (i < text.size()) {
    const std::optional<int32_t> dLat = PolylineValue(text, i);
    if (!dLat) return;
    const std::optional<int32_t> dLon = PolylineValue(text, i);
    if (!dLon) return;
    // The sums stay whole units, exact in a double, and are scaled only on output, so rounding
    // does not build up along the route.
    latitude += *dLat;
    longitude += *dLon;
    out->push_back({longitude * kPolylineUnit, latitude * kPolylineUnit});
  }
}

int32_t DecodeBase64Variant(std::wstring_view text, uint8_t* out, int32_t capacity) {
  if (!out || capacity <= 0) return 0;
  int32_t written = 0;
  uint32_t group = 0;
  const auto put = [&](int count) {
    for (int b = 0; b < count; ++b) {
      if (written >= capacity) return false;
      out[written++] = static_cast<uint8_t>(group >> (16 - 8 * b));
    }
    return true;
  };
  for (size_t index = 0; index < text.size(); ++index) {
    const size_t k = index % 4;
    if (text[index] == kBase64End) {
      // Right after a complete group the group is 0, so "[" there adds a zero byte if there is
      // room.
      put(k == 3 ? 2 : 1);
      return written;
    }
    // "MzUu" has the values 12, 51, 20 and 46, which join to 0x33352E, the bytes of "35.".
    group |= uint32_t(Base64VariantValue(text[index])) << (6 * (3 - k));
    if (k == 3) {
      if (!put(3)) return written;
      group = 0;
    }
  }
  return written;
}

int ParseConvertReply(std::wstring_view text, double* x, double* y) {
  std::vector<std::wstring_view> parts;
  for (size_t start = 0;;) {
    const size_t comma = text.find(L',', start);
    // For the last part `comma` is npos, and substr cuts the oversized count to the end of the
    // text.
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::wstring_view::npos) break;
    start = comma + 1;
  }
  if (parts.size() < 3) return 0;
  for (size_t p = 0; p < 3; ++p)
    if (parts[p].size() < kMinPartLength) return 0;
  if (parts[0][kStatusAt] != L'0') return 0;
  const std::optional<double> xValue = DecodedValue(parts[1], kXDigits);
  if (!xValue) return 0;
  const std::optional<double> yValue = DecodedValue(parts[2], kYDigits);
  if (!yValue) return 0;
  // Written only once both values have decoded, so a bad y cannot leave a new x beside an old y.
  if (x) *x = *xValue;
  if (y) *y = *yValue;
  return 1;
}

}  // namespace korvath_map
