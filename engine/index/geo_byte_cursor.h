#pragma once
// Bounds-checked little-endian access to the byte forms of the index: every
// reader and writer of stored bytes goes through these two cursors, so a
// count or length taken from a file can never move past the buffer. A
// reader that runs out of bytes throws the index exception with the kind
// and text its owner gives, the same failure as any other malformed input.

#include <cstddef>
#include <cstdint>
#include <cstring>

class Geo_ByteReader {
public:
    Geo_ByteReader(const uint8_t* data, size_t size, int failKind, const char* failText)
        : m_data(data), m_size(size), m_failKind(failKind), m_failText(failText) {}

    uint8_t u8() { return *take(1); }
    uint32_t u32();
    uint64_t u64();
    double f64();
    // Copies n bytes to out.
    void bytes(void* out, size_t n) { if (n) std::memcpy(out, take(n), n); }
    // A NUL-terminated text; the terminator must lie inside the buffer.
    const char* cstring(size_t& length);

    size_t remaining() const { return m_size - m_pos; }
    size_t position() const { return m_pos; }
    // Throws the owner's failure unless n more bytes are there.
    void require(uint64_t n) const;

private:
    const uint8_t* take(size_t n);
    [[noreturn]] void fail() const;

    const uint8_t* m_data;   // first byte of the form
    size_t m_size;           // bytes the form may use
    size_t m_pos = 0;        // next byte to read
    int m_failKind;          // exception kind of a short form
    const char* m_failText;  // exception text of a short form
};

class Geo_ByteWriter {
public:
    Geo_ByteWriter(uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    void u8(uint8_t v) { *take(1) = v; }
    void u32(uint32_t v);
    void u64(uint64_t v);
    void f64(double v);
    void bytes(const void* in, size_t n) { if (n) std::memcpy(take(n), in, n); }

    size_t position() const { return m_pos; }

private:
    uint8_t* take(size_t n);

    uint8_t* m_data;   // first byte of the form
    size_t m_size;     // bytes reserved for the form
    size_t m_pos = 0;  // next byte to write
};
