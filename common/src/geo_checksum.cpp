// The byte checksum of the server frames and the CRC-16.

#include "geo_checksum.h"

#include <cstring>

namespace {

// Folds bytes with a bitwise operation. Such an operation works on each bit
// lane alone, so eight bytes are folded at a time into the eight lanes of a
// word, and the lanes are folded into one byte at the end; start is the
// byte the fold begins with.
template <class Op>
std::uint8_t FoldBitwise(const std::uint8_t* p, std::size_t n, std::uint8_t start, Op op) {
  std::uint64_t lanes = start * 0x0101010101010101ULL;
  for (; n >= 8; n -= 8, p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);  // frames need not be aligned
    lanes = op(lanes, word);
  }
  lanes = op(lanes, lanes >> 32);
  lanes = op(lanes, lanes >> 16);
  lanes = op(lanes, lanes >> 8);
  auto value = static_cast<std::uint8_t>(lanes);
  for (; n > 0; --n, ++p) value = static_cast<std::uint8_t>(op(value, *p));
  return value;
}

}  // namespace

std::uint8_t ByteChecksum(const void* bytes, int length, int mode) {
  if (bytes == nullptr || length < 1) {
    return 0;
  }
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  const auto n = static_cast<std::size_t>(length);
  switch (mode) {
    // AND starts from all ones: folding from 0 would always give 0.
    case 1:
      return FoldBitwise(p, n, 0xFF, [](std::uint64_t a, std::uint64_t b) { return a & b; });
    case 2:
      return FoldBitwise(p, n, 0, [](std::uint64_t a, std::uint64_t b) { return a | b; });
    case 3: {
      unsigned sum = 0;
      for (std::size_t i = 0; i < n; ++i) sum += p[i];
      return static_cast<std::uint8_t>(sum);
    }
    default:
      return FoldBitwise(p, n, 0, [](std::uint64_t a, std::uint64_t b) { return a ^ b; });
  }
}

std::uint16_t Geo_CRC16(const void* data, std::uint32_t len) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::uint16_t crc = 0xFFFF;
  for (std::uint32_t i = 0; i < len; ++i) {
    crc ^= p[i];
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                      : static_cast<std::uint16_t>(crc >> 1);
    }
  }
  // This library hands the register out with its bytes exchanged.
  return static_cast<std::uint16_t>((crc << 8) | (crc >> 8));
}
