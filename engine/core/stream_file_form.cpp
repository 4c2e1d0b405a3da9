// File form of a stream (SaveToFile, LoadFromFile):
//
//   size  u32 little-endian   number of data bytes
//   data  size bytes
//
// Nothing else; the position is not stored. Paths arrive as ANSI code page
// text and are handed to the system as UTF-8.

#include "core/stream_file_form.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "core/byte_access.h"
#include "geo_open_regular.h"
#include "geo_replace_file.h"
#include "geo_string.h"

namespace korvath_map {

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Only a regular file: a pipe in its place would hold the reader.
File OpenAnsiPath(const char* path) {
  if (!path) return nullptr;
  return File(Geo_OpenRegularStream(Geo_GB2312ToUTF8(path)));
}

}  // namespace

// The old file stays whole until the new one is on the disk: a save cut
// short (a full disk, a size limit) loses nothing. A replaced file keeps its
// permission bits.
bool SaveStreamFile(const char* path, const void* data, uint32_t size) {
  if (!path) return false;
  const std::string native = Geo_GB2312ToUTF8(path);
  struct stat old;
  const mode_t mode = ::stat(native.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  char header[4];
  StoreLE(reinterpret_cast<unsigned char*>(header), size);
  return Geo_ReplaceFile(native, {{header, 4}, {static_cast<const char*>(data), data ? size : 0u}},
                         mode);
}

bool LoadStreamFile(const char* path, const std::function<void*(uint32_t size)>& room) {
  File file = OpenAnsiPath(path);
  if (!file) return false;
  unsigned char header[4];
  if (std::fread(header, 1, 4, file.get()) != 4) return false;
  uint32_t size = LoadLE<uint32_t>(header);
  // A size field larger than the file is refused before any room is made,
  // so a damaged header cannot ask for gigabytes; the result is the same.
  long here = std::ftell(file.get());
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return false;
  long end = std::ftell(file.get());
  if (here < 0 || end < here || static_cast<uint64_t>(end - here) < size ||
      std::fseek(file.get(), here, SEEK_SET) != 0)
    return false;
  if (size == 0) return true;
  void* data = room(size);
  return data && std::fread(data, 1, size, file.get()) == size;
}

}  // namespace korvath_map
