// A growable byte buffer in memory. Its file form (SaveToFile,
// LoadFromFile) is in stream_file_form.cpp.

#include "core/gis_memory_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/gis_class_registry.h"
#include "core/stream_file_form.h"

namespace korvath_map {

namespace {

// Capacity grows in steps of 16 bytes and only as far as a write needs.
constexpr uint64_t kGrowthStep = 16;

}  // namespace

Gis_MemoryStream::Gis_MemoryStream(uint32_t size) { Grow(size); }

Gis_MemoryStream::~Gis_MemoryStream() { std::free(m_data); }

// Sets the size, allocating only when it exceeds the capacity: a size of 20 gets a block of 32. On
// failure the block, capacity and size stay as they were.
bool Gis_MemoryStream::Grow(uint32_t size) {
  if (size > m_capacity) {
    uint64_t wanted =
        std::max<uint64_t>(kGrowthStep, (size + kGrowthStep - 1) / kGrowthStep * kGrowthStep);
    if (wanted > UINT32_MAX) return false;
    auto* grown = static_cast<unsigned char*>(std::realloc(m_data, wanted));
    if (!grown) return false;
    // The slack past the old size is zeroed, so a later Grow within the capacity exposes only
    // zeros.
    std::memset(grown + m_size, 0, wanted - m_size);
    m_data = grown;
    m_capacity = static_cast<uint32_t>(wanted);
  }
  m_size = size;
  return true;
}

void Gis_MemoryStream::Forget() {
  m_data = nullptr;
  m_position = m_capacity = m_size = 0;
}

int Gis_MemoryStream::Clone(ITF_Obj** out) {
  if (!out) return 0;
  auto* copy = new (std::nothrow) Gis_MemoryStream();
  if (!copy) return 0;
  if (!copy->Grow(m_size)) {
    // The reference count is still 0 here, so Release would wrap it around instead of deleting.
    delete copy;
    return 0;
  }
  if (m_size != 0) std::memcpy(copy->m_data, m_data, m_size);
  copy->m_position = m_position;
  return HandOut(copy, out);
}

// Offsets wrap in 32 bits: from position 10, 0xFFFFFFFC with kSeekCurrent gives 6. A move to the
// start returns 0, just as a refused seek does.
uint32_t Gis_MemoryStream::Seek(uint32_t offset, int origin) {
  return SeekWithin(m_size, m_position, offset, origin);
}

int Gis_MemoryStream::SetSize(uint32_t size) {
  if (size == 0) {
    std::free(m_data);
    Forget();
    return 1;
  }
  // A failed realloc keeps the old block valid, so the fields change only after the check. The
  // capacity becomes exactly the size, with no rounding.
  auto* block = static_cast<unsigned char*>(std::realloc(m_data, size));
  if (!block) return 0;
  m_data = block;
  m_capacity = m_size = size;
  m_position = std::min(m_position, size);
  return 1;
}

// The stream takes over the buffer and later passes it to free or realloc, so it must come from
// malloc.
int Gis_MemoryStream::Attach(void* buffer, uint32_t size) {
  if (m_data || !buffer || size == 0) return 0;
  m_data = static_cast<unsigned char*>(buffer);
  m_position = 0;
  m_capacity = m_size = size;
  return 1;
}

// Growth can move the block, so the caller must pass what GetBuffer returns now, and owns that
// block afterwards.
int Gis_MemoryStream::Detach(void* buffer) {
  if (!buffer || buffer != m_data) return 0;
  Forget();
  return 1;
}

int Gis_MemoryStream::SaveToFile(const char* path) {
  return SaveStreamFile(path, m_data, m_size) ? 1 : 0;
}

int Gis_MemoryStream::LoadFromFile(const char* path) {
  // The old content goes first, so a failed load leaves an empty stream.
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
  m_data = block;
  m_capacity = m_size = size;
  m_position = 0;
  return 1;
}

uint32_t Gis_MemoryStream::ReadRaw(void* buffer, uint32_t count) {
  if (!buffer || m_size == 0) return 0;
  return ReadWithin(m_data, m_size, m_position, buffer, count);
}

uint32_t Gis_MemoryStream::WriteRaw(const void* buffer, uint32_t count) {
  if (count == 0 || !buffer) return 0;
  if (count > UINT32_MAX - m_position) return 0;
  // Only the part past the end needs room: with size 10 and position 8, writing 5 bytes grows the
  // size to 13.
  if (m_size - m_position < count && !Grow(m_position + count)) return 0;
  std::memcpy(m_data + m_position, buffer, count);
  m_position += count;
  return count;
}

uint32_t Gis_MemoryStream::CopyTo(Gis_ObjPtr<ITF_StreamX> destination, uint32_t count) {
  if (!destination) return 0;
  return CopyWithin(m_data, m_size, m_position, destination.get(), count);
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_MemoryStream)
