#pragma once
// The few helpers through which the codec touches frame bytes. Every access
// names an offset and a width inside a span and is checked against it, so a
// wrong table entry fails loudly instead of reading past a frame. Frames
// need not be aligned: numbers are assembled byte by byte or copied out with
// memcpy, never read as words where they lie.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <type_traits>

// The width bytes at off, or std::out_of_range when they leave the span.
template <class Byte>
std::span<Byte> Comm_Bytes(std::span<Byte> area, size_t off, size_t width) {
  if (off > area.size() || width > area.size() - off)
    throw std::out_of_range("frame access outside its bytes");
  return area.subspan(off, width);
}

// Big-endian number of width 1, 2 or 4.
inline uint32_t Comm_LoadBE(std::span<const uint8_t> area, size_t off, size_t width) {
  uint32_t v = 0;
  for (uint8_t b : Comm_Bytes(area, off, width)) v = (v << 8) | b;
  return v;
}

inline void Comm_StoreBE(std::span<uint8_t> area, size_t off, size_t width, uint32_t v) {
  std::span<uint8_t> out = Comm_Bytes(area, off, width);
  for (size_t i = width; i-- > 0; v >>= 8) out[i] = static_cast<uint8_t>(v);
}

// Number of width 1, 2 or 4 in host byte order, as a record holds it.
inline uint32_t Comm_LoadHost(std::span<const uint8_t> area, size_t off, size_t width) {
  std::span<const uint8_t> in = Comm_Bytes(area, off, width);
  if (width == 2) {
    uint16_t v;
    std::memcpy(&v, in.data(), 2);
    return v;
  }
  if (width == 4) {
    uint32_t v;
    std::memcpy(&v, in.data(), 4);
    return v;
  }
  return in[0];
}

// count big-endian numbers of width W (2 or 4) back to back from off,
// rewritten to host order in place.
template <size_t W>
void Comm_SwapToHost(std::span<uint8_t> area, size_t off, size_t count) {
  using Number = std::conditional_t<W == 2, uint16_t, uint32_t>;
  static_assert(W == sizeof(Number), "numbers are 2 or 4 bytes wide");
  std::span<uint8_t> run = Comm_Bytes(area, off, W * count);
  for (size_t at = 0; at < run.size(); at += W) {
    Number v;
    std::memcpy(&v, run.data() + at, W);
    if constexpr (std::endian::native == std::endian::little) {
      if constexpr (W == 2)
        v = __builtin_bswap16(v);
      else
        v = __builtin_bswap32(v);
    }
    std::memcpy(run.data() + at, &v, W);
  }
}

inline void Comm_CopyBytes(std::span<uint8_t> to, size_t toOff, std::span<const uint8_t> from,
                           size_t fromOff, size_t width) {
  std::memcpy(Comm_Bytes(to, toOff, width).data(), Comm_Bytes(from, fromOff, width).data(), width);
}
