#pragma once
// The bytes of a workbook file, read into memory once. The file is read,
// not mapped: another program may cut it short while it loads, and a read
// past the new end of a mapping would end the process.

#include <cstddef>
#include <string>
#include <string_view>

namespace YExcel {

class FileBytes {
 public:
  // Reads a regular file up to the length it had when opened, and any
  // other that reads as a stream of bytes (a pipe) to its end. ok() is
  // false when the file cannot be opened or read, or ends before that
  // length (it was cut while it was read).
  explicit FileBytes(const std::string& path);

  bool ok() const { return m_ok; }
  std::string_view bytes() const { return m_bytes; }

 private:
  bool m_ok = false;
  std::string m_bytes;
};

}  // namespace YExcel
