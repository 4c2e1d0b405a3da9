// File form of a stream (SaveToFile, LoadFromFile):
//
//   size  u32 little-endian   number of data bytes
//   data  size bytes
//
// Nothing else; the position is not stored. Paths arrive as ANSI code page
// text and are handed to the system as UTF-8.

#include "gis_memory_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "geo_string.h"
#include "gis_class_registry.h"

namespace korvath_map {

namespace {

// Capacity grows in steps of 16 bytes and only as far as a write needs.
constexpr uint64_t kGrowthStep = 16;

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File OpenAnsiPath(const char* path, const char* mode) {
  if (!path) return nullptr;
  return File(std::fopen(Geo_GB2312ToUTF8(path).c_str(), mode));
}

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
  uint32_t target;
  switch (origin) {
    case kSeekBegin: target = offset; break;
    case kSeekCurrent: target = position_ + offset; break;  // 32-bit sum: large offsets go back
    case kSeekEnd: target = size_ - offset; break;
    default: return 0;
  }
  if (target > size_) return 0;
  position_ = target;
  return target;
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

int Gis_MemoryStream::SaveToFile(const char* path) {
  File file = OpenAnsiPath(path, "wb");
  if (!file) return 0;
  const unsigned char header[4] = {static_cast<unsigned char>(size_), static_cast<unsigned char>(size_ >> 8),
                                   static_cast<unsigned char>(size_ >> 16),
                                   static_cast<unsigned char>(size_ >> 24)};
  bool written = std::fwrite(header, 1, 4, file.get()) == 4 &&
                 (size_ == 0 || std::fwrite(data_, 1, size_, file.get()) == size_);
  return std::fclose(file.release()) == 0 && written;
}

int Gis_MemoryStream::LoadFromFile(const char* path) {
  SetSize(0);
  File file = OpenAnsiPath(path, "rb");
  if (!file) return 0;
  unsigned char header[4];
  if (std::fread(header, 1, 4, file.get()) != 4) return 0;
  uint32_t size = header[0] | header[1] << 8 | header[2] << 16 | static_cast<uint32_t>(header[3]) << 24;
  // A size field larger than the file is refused before allocating, so a
  // damaged header cannot ask for gigabytes; the result is the same 0.
  long here = std::ftell(file.get());
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return 0;
  long end = std::ftell(file.get());
  if (here < 0 || end < here || static_cast<uint64_t>(end - here) < size ||
      std::fseek(file.get(), here, SEEK_SET) != 0)
    return 0;
  if (size == 0) return 1;
  auto* block = static_cast<unsigned char*>(std::malloc(size));
  if (!block) return 0;
  if (std::fread(block, 1, size, file.get()) != size) {
    std::free(block);
    return 0;
  }
  data_ = block;
  capacity_ = size_ = size;
  position_ = 0;
  return 1;
}

uint32_t Gis_MemoryStream::ReadRaw(void* buffer, uint32_t count) {
  if (!buffer || size_ == 0) return 0;
  uint32_t n = std::min(count, size_ - position_);
  if (n != 0) std::memcpy(buffer, data_ + position_, n);
  position_ += n;
  return n;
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
  uint32_t n = std::min(count, size_ - position_);
  if (n == 0) return 0;
  uint32_t accepted = destination->WriteRaw(data_ + position_, n);
  position_ += accepted;
  return accepted;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_MemoryStream)
