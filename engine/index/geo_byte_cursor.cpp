/*
 * Throws the two cursors' failures: bad input on reading, a program fault on writing.
 */
#include "index/geo_byte_cursor.h"

#include "index/geo_rtree_exception.h"

#include <stdexcept>

void Geo_ByteReader::fail() const { throw Geo_RTree_Exception(GEO_INDEX_BAD_STATE, m_failText); }

void Geo_ByteWriter::tooLong() {
  throw std::logic_error("Geo_ByteWriter: byte form larger than its size");
}
