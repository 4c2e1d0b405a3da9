#pragma once
// The few helpers through which engine code moves numbers over a stream.
// All engine byte formats are little-endian and packed; each helper
// encodes or decodes explicitly, whatever the host order, and a read tells
// whether the whole value was there: a short read leaves the value as it was.

#include <cstddef>
#include <vector>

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
  explicit ByteWriter(size_t expected = 0) { bytes_.reserve(expected); }
  void U8(uint8_t value) { bytes_.push_back(value); }
  void U32(uint32_t value);
  void F64(double value);
  // Bytes the stream took: the whole buffer, or fewer when it refused.
  uint32_t WriteTo(ITF_StreamX* stream) const;
  size_t Size() const { return bytes_.size(); }

private:
  std::vector<unsigned char> bytes_;  // encoded so far
};

// Bounds-checked reading of a block of bytes in either byte order. A read
// that the remaining bytes cannot hold fails and moves nothing.
class ByteReader {
public:
  ByteReader(const unsigned char* data, size_t size) : data_(data), size_(size) {}
  void SetBigEndian(bool big) { big_ = big; }
  bool U8(uint8_t& value);
  bool U32(uint32_t& value);
  bool F64(double& value);
  bool Skip(uint64_t count);
  // Whether `count` items of `width` bytes fit in what is left (no overflow).
  bool Holds(uint64_t count, uint64_t width) const { return count <= Left() / width; }
  size_t Left() const { return size_ - offset_; }
  size_t Offset() const { return offset_; }

private:
  const unsigned char* data_;  // not owned
  size_t size_;                // bytes in the block
  size_t offset_ = 0;          // next byte to read
  bool big_ = false;           // numbers stored most significant byte first
};

// Measures what one save or load moved: the position difference.
class StreamSpan {
public:
  explicit StreamSpan(ITF_StreamX* stream) : stream_(stream), start_(stream->GetPosition()) {}
  uint32_t Moved() const { return stream_->GetPosition() - start_; }

private:
  ITF_StreamX* stream_;
  uint32_t start_;
};

}  // namespace korvath_map
