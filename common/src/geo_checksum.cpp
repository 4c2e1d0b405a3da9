// The byte checksum of the server frames and the splitting of text lines.

#include "geo_checksum.h"

std::uint8_t ByteChecksum(const void* bytes, int length, int mode) {
  if (bytes == nullptr || length < 1) {
    return 0;
  }
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  // AND starts from all ones: folding from 0 would always give 0.
  unsigned value = mode == 1 ? 0xFF : 0;
  for (int i = 0; i < length; ++i) {
    switch (mode) {
      case 1: value &= p[i]; break;
      case 2: value |= p[i]; break;
      case 3: value += p[i]; break;
      default: value ^= p[i]; break;
    }
  }
  return static_cast<std::uint8_t>(value);
}

void Geo_SplitLines(std::vector<Geo_string>& lines, const Geo_string& text) {
  text.splitAny(lines, L"\r\n");
}
