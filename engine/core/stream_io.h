#pragma once
// The few helpers through which engine code moves numbers over a stream.
// All engine byte formats are little-endian and packed; each helper
// encodes or decodes explicitly, whatever the host order, and a read tells
// whether the whole value was there: a short read leaves the value as it was.

#include <cstddef>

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
