/*
 * Turns bytes into lowercase hex text and back; the reader also takes uppercase digits and spaces
 * between the pairs.
 */
#include "hex_text.h"

#include <stdexcept>

namespace ombrix_test {

namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string HexOf(const void* data, std::size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::string text;
  text.reserve(2 * size);
  for (std::size_t i = 0; i < size; ++i) {
    // The high half comes first: 0x3f gives "3", then "f".
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

std::string HexOf(const std::vector<std::uint8_t>& bytes) {
  return HexOf(bytes.data(), bytes.size());
}

std::vector<std::uint8_t> BytesOfHex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size();) {
    // A space is skipped only where a pair may start; in "a b" it stands as the low digit and the
    // text is refused.
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    const int high = DigitValue(hex[i]);
    // An odd digit at the end gets -1 as its partner, so it throws as a wrong character does.
    const int low = i + 1 < hex.size() ? DigitValue(hex[i + 1]) : -1;
    if (high < 0 || low < 0)
      throw std::invalid_argument("not hex text at " + std::to_string(i) + ": " + hex);
    bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    i += 2;
  }
  return bytes;
}

}  // namespace ombrix_test
