#include "stream_io.h"

#include <bit>
#include <cstring>

namespace korvath_map {

namespace {

template <class T>
using BitsOf = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;

template <class T>
void EncodeLE(T value, unsigned char* bytes) {
  auto bits = std::bit_cast<BitsOf<T>>(value);
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

template <class T>
T Decode(const unsigned char* bytes, bool bigEndian) {
  BitsOf<T> bits = 0;
  for (size_t i = 0; i < sizeof(T); ++i) {
    size_t from = bigEndian ? sizeof(T) - 1 - i : i;
    bits |= static_cast<BitsOf<T>>(bytes[from]) << (8 * i);
  }
  return std::bit_cast<T>(bits);
}

template <class T>
bool WriteLE(ITF_StreamX* stream, T value) {
  unsigned char bytes[sizeof(T)];
  EncodeLE(value, bytes);
  return WriteBytes(stream, bytes, sizeof(T));
}

template <class T>
bool ReadLE(ITF_StreamX* stream, T& value) {
  unsigned char bytes[sizeof(T)];
  if (!ReadBytes(stream, bytes, sizeof(T))) return false;
  value = Decode<T>(bytes, false);
  return true;
}

template <class T>
void Append(std::vector<unsigned char>& bytes, T value) {
  size_t at = bytes.size();
  bytes.resize(at + sizeof(T));
  EncodeLE(value, bytes.data() + at);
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

void ByteWriter::U32(uint32_t value) { Append(bytes_, value); }
void ByteWriter::F64(double value) { Append(bytes_, value); }

uint32_t ByteWriter::WriteTo(ITF_StreamX* stream) const {
  if (bytes_.empty()) return 0;
  return stream->WriteRaw(bytes_.data(), static_cast<uint32_t>(bytes_.size()));
}

bool ByteReader::U8(uint8_t& value) {
  if (Left() < 1) return false;
  value = data_[offset_++];
  return true;
}

bool ByteReader::U32(uint32_t& value) {
  if (Left() < 4) return false;
  value = Decode<uint32_t>(data_ + offset_, big_);
  offset_ += 4;
  return true;
}

bool ByteReader::F64(double& value) {
  if (Left() < 8) return false;
  value = Decode<double>(data_ + offset_, big_);
  offset_ += 8;
  return true;
}

bool ByteReader::Skip(uint64_t count) {
  if (count > Left()) return false;
  offset_ += static_cast<size_t>(count);
  return true;
}

uint32_t Remaining(ITF_StreamX* stream) {
  return stream->GetSize() - stream->GetPosition();
}

}  // namespace korvath_map
