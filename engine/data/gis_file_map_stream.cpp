// File-mapping stream files (little-endian):
//
//   0    19 bytes  "Brelk FileMapStream" (ASCII, no terminator)
//   19   61 bytes  free text, never checked (zeros when we create a file)
//   80   u32       1
//   84   u32       1
//   88   u32       4
//   92   120 bytes zero
//   212  u32       data length: the valid data bytes
//   216  data length bytes of data
//   ...  unused room up to the end of the file
//
// A file is accepted when it is at least 216 bytes long, starts with the
// magic text, holds 1, 1, 4 at 80, 84 and 88, and its data length fits in
// the file. A new file is exactly 216 bytes. The file grows in steps of
// 16,384 bytes when data reaches past its end and never shrinks.
//
// The state record (SaveState, LoadState) is the path as a wide string
// record, the read-only flag as one byte and the position as u32.
//
// SaveToFile and LoadFromFile use the plain form of every stream: u32 size
// and the data (stream_file_form.cpp).

#include "data/gis_file_map_stream.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "core/byte_access.h"
#include "core/stream_file_form.h"
#include "core/stream_io.h"
#include "core/string_record.h"
#include "geo_open_regular.h"
#include "geo_path.h"
#include "geo_string.h"

namespace korvath_map {

namespace {

constexpr char kMagic[] = "Brelk FileMapStream";
constexpr size_t kMagicSize = sizeof kMagic - 1;  // 19, no terminator on file
constexpr uint32_t kLengthAt = 212;

bool HeaderMatches(const unsigned char* header) {
  return std::memcmp(header, kMagic, kMagicSize) == 0 && LoadLE<uint32_t>(header + 80) == 1 &&
         LoadLE<uint32_t>(header + 84) == 1 && LoadLE<uint32_t>(header + 88) == 4;
}

}  // namespace

Gis_FileMapStream::Gis_FileMapStream(const wchar_t* path, bool readOnly) {
  if (path) Open(path, readOnly);
}

Gis_FileMapStream::~Gis_FileMapStream() { Close(); }

bool Gis_FileMapStream::Open(const std::wstring& path, bool readOnly) {
  Close();
  m_readOnly = readOnly;
  if (path.empty() || path.size() > kMaxPath) return false;
  const std::string native = Geo_PathToNative(Geo_string(path));
  m_fd = readOnly ? Geo_OpenRegularFile(native, O_RDONLY)
                  : ::open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (m_fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode);
  uint64_t size = ok ? static_cast<uint64_t>(st.st_size) : 0;
  unsigned char header[kHeadSize] = {};
  if (ok && size == 0) {
    // A new file: the header and a data length of 0, nothing more.
    std::memcpy(header, kMagic, kMagicSize);
    StoreLE<uint32_t>(header + 80, 1);
    StoreLE<uint32_t>(header + 84, 1);
    StoreLE<uint32_t>(header + 88, 4);
    ok = !readOnly && ::pwrite(m_fd, header, kHeadSize, 0) == static_cast<ssize_t>(kHeadSize);
    size = kHeadSize;
  } else if (ok) {
    ok = size >= kHeadSize && size <= UINT32_MAX &&
         ::pread(m_fd, header, kHeadSize, 0) == static_cast<ssize_t>(kHeadSize) &&
         HeaderMatches(header) &&
         // A data length past the end of the file would let reads run off
         // the mapped view.
         LoadLE<uint32_t>(header + kLengthAt) <= size - kHeadSize;
  }
  if (!ok || !Map(size)) {
    Close();
    return false;
  }
  m_length = LoadLE<uint32_t>(m_view + kLengthAt);
  m_position = 0;
  m_path = path;
  RememberFileTime();
  return true;
}

void Gis_FileMapStream::Close() {
  Unmap();
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_path.clear();
  m_fileSize = 0;
  m_position = m_length = 0;
}

bool Gis_FileMapStream::Map(uint64_t size) {
  int protection = m_readOnly ? PROT_READ : PROT_READ | PROT_WRITE;
  void* view = ::mmap(nullptr, size, protection, MAP_SHARED, m_fd, 0);
  if (view == MAP_FAILED) return false;
  m_view = static_cast<unsigned char*>(view);
  m_fileSize = size;
  return true;
}

void Gis_FileMapStream::Unmap() {
  if (m_view) ::munmap(m_view, m_fileSize);
  m_view = nullptr;
}

bool Gis_FileMapStream::MakeRoom(uint64_t more) {
  if (kHeadSize + uint64_t{m_length} + more <= m_fileSize) return true;
  const uint64_t oldSize = m_fileSize;
  const uint64_t newSize = oldSize + (more / kGrowthStep + 1) * kGrowthStep;
  Unmap();
  if (newSize <= UINT32_MAX && ::ftruncate(m_fd, static_cast<off_t>(newSize)) == 0 && Map(newSize))
    return true;
  if (::ftruncate(m_fd, static_cast<off_t>(oldSize)) == 0 && Map(oldSize)) return false;
  Close();
  return false;
}

void Gis_FileMapStream::StoreLength(uint32_t length) {
  m_length = length;
  StoreLE<uint32_t>(m_view + kLengthAt, length);
}

bool Gis_FileMapStream::FileTime(timespec& out) const {
  struct stat st;
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return false;
  out = st.st_mtim;
  return true;
}

int Gis_FileMapStream::Clone(ITF_Obj** out) {
  if (!out || m_path.empty()) return 0;
  auto* copy = new (std::nothrow) Gis_FileMapStream(m_path.c_str(), m_readOnly);
  if (!copy) return 0;
  if (copy->m_fd < 0) {
    delete copy;
    return 0;
  }
  return HandOut(copy, out);
}

uint32_t Gis_FileMapStream::Seek(uint32_t offset, int origin) {
  return SeekWithin(m_length, m_position, offset, origin);
}

int Gis_FileMapStream::SetSize(uint32_t size) {
  if (m_readOnly || !m_view || size == m_length) return 0;
  if (size > m_length && !MakeRoom(size - m_length)) return 0;
  StoreLength(size);
  m_position = std::min(m_position, size);
  RememberFileTime();
  return 1;
}

int Gis_FileMapStream::SaveToFile(const char* path) {
  // A closed stream saves an empty one.
  return SaveStreamFile(path, m_view ? m_view + kHeadSize : nullptr, m_length) ? 1 : 0;
}

int Gis_FileMapStream::LoadFromFile(const char* path) {
  if (m_readOnly || !m_view) return 0;
  StoreLength(0);
  m_position = 0;
  uint32_t size = 0;
  const bool loaded = LoadStreamFile(path, [&](uint32_t wanted) -> void* {
    size = wanted;
    return MakeRoom(wanted) ? m_view + kHeadSize : nullptr;
  });
  if (!loaded) return 0;
  StoreLength(size);
  RememberFileTime();
  return 1;
}

uint32_t Gis_FileMapStream::ReadRaw(void* buffer, uint32_t count) {
  if (!buffer || !m_view) return 0;
  return ReadWithin(m_view + kHeadSize, m_length, m_position, buffer, count);
}

uint32_t Gis_FileMapStream::WriteRaw(const void* buffer, uint32_t count) {
  if (m_readOnly || !m_view || !buffer || count == 0) return 0;
  const uint64_t end = uint64_t{m_position} + count;
  if (end > m_length) {
    if (!MakeRoom(end - m_length)) return 0;
  }
  std::memcpy(m_view + kHeadSize + m_position, buffer, count);
  m_position += count;
  StoreLength(std::max<uint32_t>(m_length, m_position));
  RememberFileTime();
  return count;
}

uint32_t Gis_FileMapStream::CopyTo(Gis_ObjPtr<ITF_StreamX> destination, uint32_t count) {
  if (!destination || !m_view) return 0;
  return CopyWithin(m_view + kHeadSize, m_length, m_position, destination.get(), count);
}

const wchar_t* Gis_FileMapStream::GetPath() { return m_path.c_str(); }

int Gis_FileMapStream::IsModified() {
  timespec now;
  if (!FileTime(now)) return 0;
  return now.tv_sec != m_writeTime.tv_sec || now.tv_nsec != m_writeTime.tv_nsec;
}

int Gis_FileMapStream::RememberFileTime() { return FileTime(m_writeTime) ? 1 : 0; }

Gis_FileMapStream* Gis_FileMapStream::Self() { return this; }

int Gis_FileMapStream::Reopen() {
  if (m_fd < 0) return 0;
  std::wstring path = m_path;
  return Open(path, m_readOnly) ? 1 : 0;
}

uint32_t Gis_FileMapStream::SaveState(Gis_ObjPtr<ITF_StreamX> stream) {
  if (!stream) return 0;
  StreamSpan span(stream.get());
  WriteWString(stream.get(), m_path);
  WriteU8(stream.get(), m_readOnly ? 1 : 0);
  WriteU32(stream.get(), m_position);
  return span.Moved();
}

uint32_t Gis_FileMapStream::LoadState(Gis_ObjPtr<ITF_StreamX> stream) {
  if (!stream) return 0;
  StreamSpan span(stream.get());
  std::wstring path;
  uint8_t readOnly = 0;
  uint32_t position = 0;
  ReadWString(stream.get(), path);
  ReadU8(stream.get(), readOnly);
  ReadU32(stream.get(), position);
  if (path.empty())
    Close();
  else if (Open(path, readOnly != 0))
    Seek(position, kSeekBegin);
  return span.Moved();
}

}  // namespace korvath_map
