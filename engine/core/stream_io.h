#pragma once
// The few helpers through which engine code moves numbers over a stream.
// All engine byte formats are little-endian and packed; each helper
// encodes or decodes explicitly, whatever the host order, and a read tells
// whether the whole value was there: a short read leaves the value as it was.

#include <cstddef>
#include <vector>

#include "core/byte_access.h"
#include "itf_streamx.h"

namespace korvath_map {

bool WriteBytes(ITF_StreamX* stream, const void* bytes, uint32_t count);
bool ReadBytes(ITF_StreamX* stream, void* bytes, uint32_t count);

bool WriteU8(ITF_StreamX* stream, uint8_t value);
bool ReadU8(ITF_StreamX* stream, uint8_t& value);
bool WriteU32(ITF_StreamX* stream, uint32_t value);
bool ReadU32(ITF_StreamX* stream, uint32_t& value);
bool WriteI32(ITF_StreamX* stream, int32_t value);
bool ReadI32(ITF_StreamX* stream, int32_t& value);
bool WriteF64(ITF_StreamX* stream, double value);
bool ReadF64(ITF_StreamX* stream, double& value);

// Bytes left between the position and the end.
uint32_t Remaining(ITF_StreamX* stream);

// Encodes little-endian values into memory so that one encoded geometry
// reaches its stream in a single write (one growth of the stream at most).
class ByteWriter {
 public:
  explicit ByteWriter(size_t expected = 0) { m_bytes.reserve(expected); }
  void U8(uint8_t value) { m_bytes.push_back(value); }
  void U32(uint32_t value) { Append(value); }
  void F64(double value) { Append(value); }
  // Bytes the stream took: the whole buffer, or fewer when it refused.
  uint32_t WriteTo(ITF_StreamX* stream) const;

 private:
  template <class T>
  void Append(T value) {
    size_t at = m_bytes.size();
    m_bytes.resize(at + sizeof(T));
    StoreLE(m_bytes.data() + at, value);
  }

  std::vector<unsigned char> m_bytes;  // encoded so far
};

// Measures what one save or load moved: the position difference.
class StreamSpan {
 public:
  explicit StreamSpan(ITF_StreamX* stream) : m_stream(stream), m_start(stream->GetPosition()) {}
  uint32_t Moved() const { return m_stream->GetPosition() - m_start; }
  // Puts the stream back where the span began.
  void Rewind() const { m_stream->Seek(m_start, kSeekBegin); }
  // Rewinds and answers what a reader answers (0) when it refuses a record
  // whole.
  uint32_t Refuse() const {
    Rewind();
    return 0;
  }

 private:
  ITF_StreamX* m_stream;
  uint32_t m_start;
};

}  // namespace korvath_map
