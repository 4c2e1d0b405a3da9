#include "geo_byte_cursor.h"

#include "geo_rtree_exception.h"

#include <stdexcept>

void Geo_ByteReader::fail() const
{
    throw Geo_RTree_Exception(m_failKind, m_failText);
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

void Geo_ByteWriter::tooLong()
{
    throw std::logic_error("Geo_ByteWriter: byte form larger than its size");
}
