// A growable byte buffer in memory. Its file form (SaveToFile,
// LoadFromFile) is in stream_file_form.cpp.

#include "gis_memory_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gis_class_registry.h"
#include "stream_file_form.h"

namespace korvath_map {

namespace {

// Capacity grows in steps of 16 bytes and only as far as a write needs.
constexpr uint64_t kGrowthStep = 16;

}  // namespace

Gis_MemoryStream::Gis_MemoryStream(uint32_t size) { Grow(size); }

Gis_MemoryStream::~Gis_MemoryStream() { std::free(data_); }

bool Gis_MemoryStream::Grow(uint32_t size) {
  if (size > capacity_) {
    uint64_t wanted = std::max<uint64_t>(kGrowthStep, (size + kGrowthStep - 1) / kGrowthStep * kGrowthStep);
    if (wanted > UINT32_MAX) return false;
    auto* grown = static_cast<unsigned char*>(std::realloc(data_, wanted));
    if (!grown) return false;
    std::memset(grown + size_, 0, wanted - size_);
    data_ = grown;
    capacity_ = static_cast<uint32_t>(wanted);
  }
  size_ = size;
  return true;
}

void Gis_MemoryStream::Forget() {
  data_ = nullptr;
  position_ = capacity_ = size_ = 0;
}

int Gis_MemoryStream::Clone(ITF_Obj** out) {
  if (!out) return 0;
  auto* copy = new (std::nothrow) Gis_MemoryStream();
  if (!copy) return 0;
  if (!copy->Grow(size_)) {
    delete copy;
    return 0;
  }
  if (size_ != 0) std::memcpy(copy->data_, data_, size_);
  copy->position_ = position_;
  return HandOut(copy, out);
}

uint32_t Gis_MemoryStream::Seek(uint32_t offset, int origin) {
  return SeekWithin(size_, position_, offset, origin);
}

int Gis_MemoryStream::SetSize(uint32_t size) {
  if (size == 0) {
    std::free(data_);
    Forget();
    return 1;
  }
  auto* block = static_cast<unsigned char*>(std::realloc(data_, size));
  if (!block) return 0;
  data_ = block;
  capacity_ = size_ = size;
  position_ = std::min(position_, size);
  return 1;
}

int Gis_MemoryStream::Attach(void* buffer, uint32_t size) {
  if (data_ || !buffer || size == 0) return 0;
  data_ = static_cast<unsigned char*>(buffer);
  position_ = 0;
  capacity_ = size_ = size;
  return 1;
}

int Gis_MemoryStream::Detach(void* buffer) {
  if (!buffer || buffer != data_) return 0;
  Forget();
  return 1;
}

int Gis_MemoryStream::SaveToFile(const char* path) { return SaveStreamFile(path, data_, size_) ? 1 : 0; }

int Gis_MemoryStream::LoadFromFile(const char* path) {
  SetSize(0);
  unsigned char* block = nullptr;
  uint32_t size = 0;
  const bool loaded = LoadStreamFile(path, [&](uint32_t wanted) {
    size = wanted;
    block = static_cast<unsigned char*>(std::malloc(wanted));
    return block;
  });
  if (!loaded) {
    std::free(block);
    return 0;
  }
  // An empty file leaves the stream as SetSize(0) left it.
  data_ = block;
  capacity_ = size_ = size;
  position_ = 0;
  return 1;
}

uint32_t Gis_MemoryStream::ReadRaw(void* buffer, uint32_t count) {
  if (!buffer || size_ == 0) return 0;
  return ReadWithin(data_, size_, position_, buffer, count);
}

uint32_t Gis_MemoryStream::WriteRaw(const void* buffer, uint32_t count) {
  if (count == 0 || !buffer) return 0;
  if (count > UINT32_MAX - position_) return 0;
  if (size_ - position_ < count && !Grow(position_ + count)) return 0;
  std::memcpy(data_ + position_, buffer, count);
  position_ += count;
  return count;
}

uint32_t Gis_MemoryStream::CopyTo(Gis_ObjPtr<ITF_StreamX> destination, uint32_t count) {
  if (!destination) return 0;
  return CopyWithin(data_, size_, position_, destination.get(), count);
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_MemoryStream)
