/*
 * Turns bytes into text free of zero bytes and single quotes by subtracting an offset, picked to
 * keep escapes few, and turns such text back. The offset leads the text, so decoding needs nothing
 * else.
 */
#include "layers/blob_codec.h"

#include <array>

namespace korvath_map {

namespace {

constexpr uint8_t kEscape = 1;
constexpr uint8_t kQuote = 39;

uint8_t ChooseOffset(const uint8_t* bytes, size_t count) {
  std::array<size_t, 256> seen{};
  for (size_t i = 0; i < count; ++i) ++seen[bytes[i]];
  uint8_t best = 1;
  size_t fewest = count;
  for (int e = 1; e < 256; ++e) {
    if (e == kQuote) continue;
    // Counts the input bytes that would need an escape under e; for e = 255 the sums wrap to 0 and
    // 38.
    const size_t n = seen[e] + seen[(e + 1) & 0xFF] + seen[(e + kQuote) & 0xFF];
    if (n < fewest) {
      fewest = n;
      best = uint8_t(e);
      if (n == 0) break;
    }
  }
  return best;
}

}  // namespace

std::string EncodeBinary(const uint8_t* bytes, size_t count) {
  if (count == 0) return "x";
  const uint8_t e = ChooseOffset(bytes, count);
  std::string text(1, char(e));
  text.reserve(count + count / 8 + 2);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t y = uint8_t(bytes[i] - e);
    if (y == 0 || y == 1 || y == kQuote) {
      text += char(kEscape);
      // The codes 1, 2 and 3 stand for 0, 1 and 39, so no escape brings back a forbidden byte.
      text += char(y == kQuote ? 3 : y + 1);
    } else {
      text += char(y);
    }
  }
  return text;
}

bool DecodeBinary(const std::string& text, std::vector<uint8_t>& out) {
  out.clear();
  if (text.empty()) return false;
  // Cannot be mistaken for an offset, since a non-empty input always adds at least one byte after
  // it.
  if (text == "x") return true;
  const uint8_t e = uint8_t(text[0]);
  out.reserve(text.size());
  for (size_t i = 1; i < text.size(); ++i) {
    uint8_t y = uint8_t(text[i]);
    if (y == kEscape) {
      if (++i == text.size()) return false;
      const uint8_t d = uint8_t(text[i]);
      if (d < 1 || d > 3) return false;
      y = d == 3 ? kQuote : d - 1;
    }
    out.push_back(uint8_t(y + e));
  }
  return true;
}

}  // namespace korvath_map
