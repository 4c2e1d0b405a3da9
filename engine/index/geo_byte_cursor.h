#pragma once
// Bounds-checked little-endian access to the byte forms of the index: every
// reader and writer of stored bytes goes through these two cursors, so a
// count or length taken from a file can never move past the buffer. A
// reader that runs out of bytes throws the index exception with the kind
// and text its owner gives, the same failure as any other malformed input.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

class Geo_ByteReader {
public:
    Geo_ByteReader(const uint8_t* data, size_t size, int failKind, const char* failText)
        : m_data(data), m_size(size), m_failKind(failKind), m_failText(failText) {}

    uint8_t u8() { return *take(1); }
    uint32_t u32()
    {
        const uint8_t* p = take(4);
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    uint64_t u64()
    {
        uint64_t low = u32();
        return low | uint64_t(u32()) << 32;
    }
    double f64() { return std::bit_cast<double>(u64()); }
    // Copies n bytes to out.
    void bytes(void* out, size_t n) { if (n) std::memcpy(out, take(n), n); }
    // The next n bytes where they lie, passed over.
    const uint8_t* view(size_t n) { return take(n); }
    // A NUL-terminated text; the terminator must lie inside the buffer.
    const char* cstring(size_t& length);

    size_t remaining() const { return m_size - m_pos; }
    size_t position() const { return m_pos; }
    // Throws the owner's failure unless n more bytes are there.
    void require(uint64_t n) const
    {
        if (n > m_size - m_pos)
            fail();
    }

private:
    // Inline, as node loading reads every coordinate through here.
    const uint8_t* take(size_t n)
    {
        require(n);
        const uint8_t* p = m_data + m_pos;
        m_pos += n;
        return p;
    }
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
    void u32(uint32_t v)
    {
        uint8_t* p = take(4);
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
        p[3] = uint8_t(v >> 24);
    }
    void u64(uint64_t v)
    {
        u32(uint32_t(v));
        u32(uint32_t(v >> 32));
    }
    void f64(double v) { u64(std::bit_cast<uint64_t>(v)); }
    void bytes(const void* in, size_t n) { if (n) std::memcpy(take(n), in, n); }

    size_t position() const { return m_pos; }

private:
    uint8_t* take(size_t n)
    {
        if (n > m_size - m_pos)
            tooLong();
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
