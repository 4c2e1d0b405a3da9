#pragma once
// One file of a raster tile pair, open for reading. Every read names its
// offset and length and is checked against the file's size in 64 bits, so
// an offset or length taken from the file itself never reads, or
// allocates, beyond it.

#include <cstdint>
#include <cstdio>

#include "geo_string.h"

namespace korvath_map {

class CGRsFile {
 public:
  CGRsFile() = default;
  ~CGRsFile() { Close(); }
  CGRsFile(const CGRsFile&) = delete;
  CGRsFile& operator=(const CGRsFile&) = delete;

  // Closes what was open first; false when the file cannot be opened or
  // measured.
  bool Open(const Geo_string& path);
  void Close();

  // Whether `length` bytes at `offset` lie inside the file.
  bool Holds(uint64_t offset, uint64_t length) const {
    return offset <= m_size && length <= m_size - offset;
  }
  // The block read whole, or false with nothing promised about `buffer`.
  bool ReadAt(uint64_t offset, void* buffer, uint64_t length);

 private:
  std::FILE* m_file = nullptr;  // null while closed
  uint64_t m_size = 0;          // measured when opened
};

}  // namespace korvath_map
