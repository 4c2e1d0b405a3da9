#pragma once
// The index's side of the engine's byte access (byte_access.h): every
// reader and writer of stored index bytes goes through these two cursors,
// so a count or length taken from a file can never move past the buffer.
// A reader that runs out of bytes throws the index exception of a bad
// state with the text its owner gives, the same failure as any other
// malformed input.

#include "core/byte_access.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

class Geo_ByteReader {
 public:
  Geo_ByteReader(const uint8_t* data, size_t size, const char* failText)
      : m_in(data, size), m_failText(failText) {}

  uint8_t u8() { return *take(1); }
  uint32_t u32() { return korvath_map::LoadLE<uint32_t>(take(4)); }
  double f64() { return korvath_map::LoadLE<double>(take(8)); }
  // Copies n bytes to out.
  void bytes(void* out, size_t n) {
    if (n) std::memcpy(out, take(n), n);
  }
  // The next n bytes where they lie, passed over.
  const uint8_t* view(size_t n) { return take(n); }
  // A NUL-terminated text; the terminator must lie inside the buffer.
  const char* cstring(size_t& length) {
    const char* text = m_in.Text(length);
    if (!text) fail();
    return text;
  }

  size_t remaining() const { return m_in.Left(); }
  // Throws the owner's failure unless n more bytes are there.
  void require(uint64_t n) const {
    if (!m_in.Holds(n, 1)) fail();
  }

 private:
  // Inline, as node loading reads every coordinate through here.
  const uint8_t* take(size_t n) {
    require(n);
    return m_in.Take(n);
  }
  [[noreturn]] void fail() const;

  korvath_map::ByteReader m_in;  // the form, at the next byte to read
  const char* m_failText;        // exception text of a short form
};

class Geo_ByteWriter {
 public:
  Geo_ByteWriter(uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  void u8(uint8_t v) { *take(1) = v; }
  void u32(uint32_t v) { korvath_map::StoreLE(take(4), v); }
  void f64(double v) { korvath_map::StoreLE(take(8), v); }
  void bytes(const void* in, size_t n) {
    if (n) std::memcpy(take(n), in, n);
  }

 private:
  uint8_t* take(size_t n) {
    if (n > m_size - m_pos) tooLong();
    uint8_t* p = m_data + m_pos;
    m_pos += n;
    return p;
  }
  // The writers size their buffers from getByteSize; running past it is
  // a fault in the program, not in the data.
  [[noreturn]] static void tooLong();

  uint8_t* m_data;   // first byte of the form
  size_t m_size;     // bytes reserved for the form
  size_t m_pos = 0;  // next byte to write
};
