// File form of a stream (SaveToFile, LoadFromFile):
//
//   size  u32 little-endian   number of data bytes
//   data  size bytes
//
// Nothing else; the position is not stored. Paths arrive as ANSI code page
// text and are handed to the system as UTF-8.

#include "stream_file_form.h"

#include <cstdio>
#include <memory>

#include "byte_access.h"
#include "geo_string.h"

namespace korvath_map {

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File OpenAnsiPath(const char* path, const char* mode) {
  if (!path) return nullptr;
  return File(std::fopen(Geo_GB2312ToUTF8(path).c_str(), mode));
}

}  // namespace

bool SaveStreamFile(const char* path, const void* data, uint32_t size) {
  File file = OpenAnsiPath(path, "wb");
  if (!file) return false;
  unsigned char header[4];
  StoreLE(header, size);
  bool written = std::fwrite(header, 1, 4, file.get()) == 4 &&
                 (size == 0 || std::fwrite(data, 1, size, file.get()) == size);
  return std::fclose(file.release()) == 0 && written;
}

bool LoadStreamFile(const char* path, const std::function<void*(uint32_t size)>& room) {
  File file = OpenAnsiPath(path, "rb");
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
