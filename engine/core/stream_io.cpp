/*
 * Carries numbers between memory and a stream in two steps: a value is laid out little-endian in a
 * local array, and WriteBytes or ReadBytes passes the array on and turns the stream's byte count
 * into yes or no. Nothing here puts the position back after a short transfer; a caller that needs
 * this keeps a StreamSpan.
 */
#include "core/stream_io.h"

namespace korvath_map {

namespace {

template <class T>
bool WriteLE(ITF_StreamX* stream, T value) {
  unsigned char bytes[sizeof(T)];
  StoreLE(bytes, value);
  return WriteBytes(stream, bytes, sizeof(T));
}

template <class T>
bool ReadLE(ITF_StreamX* stream, T& value) {
  unsigned char bytes[sizeof(T)];
  if (!ReadBytes(stream, bytes, sizeof(T))) return false;
  value = LoadLE<T>(bytes);
  return true;
}

}  // namespace

bool WriteBytes(ITF_StreamX* stream, const void* bytes, uint32_t count) {
  return stream->WriteRaw(bytes, count) == count;
}

bool ReadBytes(ITF_StreamX* stream, void* bytes, uint32_t count) {
  return stream->ReadRaw(bytes, count) == count;
}

bool WriteU8(ITF_StreamX* stream, uint8_t value) { return WriteBytes(stream, &value, 1); }
bool ReadU8(ITF_StreamX* stream, uint8_t& value) { return ReadBytes(stream, &value, 1); }
bool WriteU32(ITF_StreamX* stream, uint32_t value) { return WriteLE(stream, value); }
bool ReadU32(ITF_StreamX* stream, uint32_t& value) { return ReadLE(stream, value); }
bool WriteI32(ITF_StreamX* stream, int32_t value) { return WriteLE(stream, value); }
bool ReadI32(ITF_StreamX* stream, int32_t& value) { return ReadLE(stream, value); }
bool WriteF64(ITF_StreamX* stream, double value) { return WriteLE(stream, value); }
bool ReadF64(ITF_StreamX* stream, double& value) { return ReadLE(stream, value); }

uint32_t ByteWriter::WriteTo(ITF_StreamX* stream) const {
  // An empty vector may have a null data pointer, so the stream is not called with it.
  if (m_bytes.empty()) return 0;
  return stream->WriteRaw(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()));
}

// The subtraction is unsigned, so the position must not lie past the end: size 4 and position 5
// would give 4294967295.
uint32_t Remaining(ITF_StreamX* stream) { return stream->GetSize() - stream->GetPosition(); }

}  // namespace korvath_map
