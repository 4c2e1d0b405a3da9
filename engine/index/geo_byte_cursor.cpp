#include "geo_byte_cursor.h"

#include "geo_rtree_exception.h"

#include <bit>
#include <stdexcept>

void Geo_ByteReader::require(uint64_t n) const
{
    if (n > m_size - m_pos)
        fail();
}

const uint8_t* Geo_ByteReader::take(size_t n)
{
    require(n);
    const uint8_t* p = m_data + m_pos;
    m_pos += n;
    return p;
}

void Geo_ByteReader::fail() const
{
    throw Geo_RTree_Exception(m_failKind, m_failText);
}

uint32_t Geo_ByteReader::u32()
{
    const uint8_t* p = take(4);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t Geo_ByteReader::u64()
{
    uint64_t low = u32();
    return low | uint64_t(u32()) << 32;
}

double Geo_ByteReader::f64()
{
    return std::bit_cast<double>(u64());
}

const char* Geo_ByteReader::cstring(size_t& length)
{
    const void* end = remaining() ? std::memchr(m_data + m_pos, 0, remaining()) : nullptr;
    if (!end)
        fail();
    const char* text = reinterpret_cast<const char*>(m_data + m_pos);
    length = static_cast<const uint8_t*>(end) - (m_data + m_pos);
    m_pos += length + 1;
    return text;
}

uint8_t* Geo_ByteWriter::take(size_t n)
{
    // The writers size their buffers from getByteSize; running past it is
    // a fault in the program, not in the data.
    if (n > m_size - m_pos)
        throw std::logic_error("Geo_ByteWriter: byte form larger than its size");
    uint8_t* p = m_data + m_pos;
    m_pos += n;
    return p;
}

void Geo_ByteWriter::u32(uint32_t v)
{
    uint8_t* p = take(4);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

void Geo_ByteWriter::u64(uint64_t v)
{
    u32(uint32_t(v));
    u32(uint32_t(v >> 32));
}

void Geo_ByteWriter::f64(double v)
{
    u64(std::bit_cast<uint64_t>(v));
}
