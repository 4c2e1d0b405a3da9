/*
 * Formats numbers as the text fields of NMEA-style sentences and closes a finished body with its
 * checksum and line end. The field helpers return wide text; FinishSentence encodes the whole body
 * to bytes as the last step.
 */
#include "sentence_text.h"

#include <cmath>
#include <cstdint>

#include "geo_number_text.h"

namespace {

std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Minutes keep eight decimals; rounding happens in these units.
constexpr double kMinuteUnits = 1e8;

}  // namespace

std::wstring IntText(long long value, int width) {
  std::wstring digits = Widen(Geo_IntText(value));
  // The width counts the minus sign, and the zeros go in after it: -5 at width 4 becomes "-005".
  const std::size_t sign = value < 0 ? 1 : 0;
  if (digits.size() < static_cast<std::size_t>(width))
    digits.insert(sign, width - digits.size(), L'0');
  return digits;
}

std::wstring RealText(double value) { return Widen(Geo_FixedText(value, 6)); }

std::wstring AngleText(double degrees, int digitsBeforePoint) {
  double whole = std::floor(degrees);
  double minutes = std::round((degrees - whole) * 60.0 * kMinuteUnits) / kMinuteUnits;
  // 59.999999999 minutes print as 60.00000000 unless they carry.
  if (minutes >= 60.0) {
    whole += 1.0;
    minutes -= 60.0;
  }
  // 5.25 degrees gives 5 * 100 + 15 = 515, which five digits before the point pad to
  // "00515.00000000".
  std::wstring text = Widen(Geo_FixedText(whole * 100.0 + minutes, 8));
  const std::size_t width = static_cast<std::size_t>(digitsBeforePoint) + 9;  // ".", decimals
  if (std::isfinite(degrees) && text.size() < width) text.insert(0, width - text.size(), L'0');
  return text;
}

std::string FinishSentence(const Geo_string& body) {
  std::string bytes = body.toMultiByte();
  std::uint8_t checksum = 0;
  // Starts at 1 to leave out the leading "$", and runs before "*" is appended.
  for (std::size_t i = 1; i < bytes.size(); ++i) checksum ^= static_cast<std::uint8_t>(bytes[i]);
  static constexpr char kHex[] = "0123456789abcdef";
  bytes += '*';
  bytes += kHex[checksum >> 4];
  bytes += kHex[checksum & 15];
  bytes += "\r\n";
  return bytes;
}
