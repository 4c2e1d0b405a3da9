#pragma once
// The engine's one way to move numbers between memory and stored bytes:
// loads and stores of a fixed byte order, and a bounded reader over a
// block of bytes. Every engine format is little-endian and packed (WKB may
// also arrive big-endian); values are copied byte-wise, so a number may sit
// at any address and the host's own order never leaks into a file.
//
// The reader never fails loudly: a read the remaining bytes cannot hold
// answers false or null and moves nothing. Each library turns that into
// its own failure at its boundary (the streams answer 0, the spatial index
// throws its exception).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace korvath_map {

namespace byte_access_detail {

template <size_t Width>
struct Unsigned;
template <>
struct Unsigned<1> {
  using type = uint8_t;
};
template <>
struct Unsigned<2> {
  using type = uint16_t;
};
template <>
struct Unsigned<4> {
  using type = uint32_t;
};
template <>
struct Unsigned<8> {
  using type = uint64_t;
};

// The unsigned integer that carries the bits of a T.
template <class T>
using BitsOf = typename Unsigned<sizeof(T)>::type;

template <class U>
constexpr U Swap(U bits) {
  if constexpr (sizeof(U) == 1)
    return bits;
  else if constexpr (sizeof(U) == 2)
    return __builtin_bswap16(bits);
  else if constexpr (sizeof(U) == 4)
    return __builtin_bswap32(bits);
  else
    return __builtin_bswap64(bits);
}

template <class T, std::endian Order>
inline T Load(const unsigned char* bytes) {
  static_assert(std::is_trivially_copyable_v<T>);
  BitsOf<T> bits;
  std::memcpy(&bits, bytes, sizeof bits);
  if constexpr (Order != std::endian::native) bits = Swap(bits);
  return std::bit_cast<T>(bits);
}

}  // namespace byte_access_detail

// The T stored little-endian at `bytes` (1, 2, 4 or 8 bytes).
template <class T>
inline T LoadLE(const unsigned char* bytes) {
  return byte_access_detail::Load<T, std::endian::little>(bytes);
}

// The T stored big-endian at `bytes`.
template <class T>
inline T LoadBE(const unsigned char* bytes) {
  return byte_access_detail::Load<T, std::endian::big>(bytes);
}

// Stores `value` little-endian at `bytes`.
template <class T>
inline void StoreLE(unsigned char* bytes, T value) {
  static_assert(std::is_trivially_copyable_v<T>);
  auto bits = std::bit_cast<byte_access_detail::BitsOf<T>>(value);
  if constexpr (std::endian::native != std::endian::little) bits = byte_access_detail::Swap(bits);
  std::memcpy(bytes, &bits, sizeof bits);
}

// Reads a block of bytes front to back in either byte order (little by
// default). A read that the remaining bytes cannot hold fails and moves
// nothing. Inline throughout: the geometry and node readers take every
// coordinate through here.
class ByteReader {
 public:
  ByteReader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}
  void SetBigEndian(bool big) { m_big = big; }

  // The next `count` bytes where they lie, passed over; null when fewer
  // remain.
  const unsigned char* Take(uint64_t count) {
    const unsigned char* at = m_data + m_offset;
    return Skip(count) ? at : nullptr;
  }
  bool Skip(uint64_t count) {
    if (count > Left()) return false;
    m_offset += static_cast<size_t>(count);
    return true;
  }

  bool U8(uint8_t& value) { return Number(value); }
  bool U32(uint32_t& value) { return Number(value); }
  bool F64(double& value) { return Number(value); }

  // A NUL-terminated text and its length without the terminator, passed
  // over; null when no terminator lies in what is left.
  const char* Text(size_t& length) {
    const void* end = Left() != 0 ? std::memchr(m_data + m_offset, 0, Left()) : nullptr;
    if (!end) return nullptr;
    const char* text = reinterpret_cast<const char*>(m_data + m_offset);
    length = static_cast<size_t>(static_cast<const unsigned char*>(end) - (m_data + m_offset));
    m_offset += length + 1;
    return text;
  }

  // Whether `count` items of `width` bytes fit in what is left (no overflow).
  bool Holds(uint64_t count, uint64_t width) const { return count <= Left() / width; }
  size_t Left() const { return m_size - m_offset; }
  size_t Offset() const { return m_offset; }

 private:
  template <class T>
  bool Number(T& value) {
    const unsigned char* at = Take(sizeof(T));
    if (!at) return false;
    value = m_big ? LoadBE<T>(at) : LoadLE<T>(at);
    return true;
  }

  const unsigned char* m_data;  // not owned
  size_t m_size;                // bytes in the block
  size_t m_offset = 0;          // next byte to read
  bool m_big = false;           // numbers stored most significant byte first
};

}  // namespace korvath_map
