#pragma once
// Bounds-checked little-endian access to the bytes of a workbook. Every
// read of the reader goes through here, so no offset taken from a file is
// followed before it has been checked against what is there.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace YExcel {

// A file or stream that does not hold what its structures claim.
struct XlsFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ByteView {
 public:
  ByteView() = default;
  explicit ByteView(std::string_view bytes) : m_bytes(bytes) {}

  std::size_t size() const { return m_bytes.size(); }
  bool holds(std::size_t offset, std::size_t count) const {
    return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
  }
  // `count` bytes at `offset`; throws when they are not all there.
  std::string_view bytes(std::size_t offset, std::size_t count) const {
    if (!holds(offset, count)) throw XlsFormatError("read past the end");
    return m_bytes.substr(offset, count);
  }
  std::uint8_t u8(std::size_t offset) const {
    return static_cast<std::uint8_t>(bytes(offset, 1)[0]);
  }
  std::uint16_t u16(std::size_t offset) const { return static_cast<std::uint16_t>(le(offset, 2)); }
  std::uint32_t u32(std::size_t offset) const { return static_cast<std::uint32_t>(le(offset, 4)); }
  std::uint64_t u64(std::size_t offset) const { return le(offset, 8); }
  double f64(std::size_t offset) const {
    const std::uint64_t bits = u64(offset);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  std::uint64_t le(std::size_t offset, std::size_t count) const {
    const std::string_view b = bytes(offset, count);
    std::uint64_t value = 0;
    for (std::size_t i = count; i-- > 0;) value = value << 8 | static_cast<std::uint8_t>(b[i]);
    return value;
  }

  std::string_view m_bytes;
};

}  // namespace YExcel
