#pragma once
// The bytes of a workbook file, read-only, for as long as the object lives.
// A regular file is mapped rather than copied: a copy of a large workbook
// costs more in fresh pages than reading its records does. The mapping
// lives only while the workbook loads; that another program cut the file
// short in that moment (a read past its new end raises SIGBUS) is the risk
// taken for it.

#include <cstddef>
#include <string>
#include <string_view>

namespace YExcel {

class FileBytes {
 public:
  // Maps a regular file; reads any other that reads as a stream of bytes
  // (a pipe). ok() is false when the file cannot be opened or read.
  explicit FileBytes(const std::string& path);
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  bool ok() const { return m_ok; }
  std::string_view bytes() const { return m_bytes; }

 private:
  bool readAll(int fd);

  bool m_ok = false;
  void* m_map = nullptr;     // the mapping of a regular file, or null
  std::size_t m_mapped = 0;  // its length
  std::string m_read;        // the bytes of a file that is not mapped
  std::string_view m_bytes;  // into one of the two
};

}  // namespace YExcel
