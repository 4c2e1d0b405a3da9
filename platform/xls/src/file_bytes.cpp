#include "file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace YExcel {

namespace {

// Appends what the descriptor reads, up to `limit` bytes; false on a
// read error.
bool ReadUpTo(int fd, std::size_t limit, std::string& out) {
  char buffer[65536];
  while (out.size() < limit) {
    const std::size_t wanted = std::min(sizeof buffer, limit - out.size());
    const ssize_t count = ::read(fd, buffer, wanted);
    if (count == 0) return true;
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace

FileBytes::FileBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    // Reserving the whole length up front keeps a large workbook to one
    // allocation; what the file gains meanwhile is not read.
    const auto size = static_cast<std::size_t>(status.st_size);
    m_bytes.reserve(size);
    m_ok = ReadUpTo(fd, size, m_bytes) && m_bytes.size() == size;
  } else {
    // A pipe, or a folder, which fails in its read.
    m_ok = ReadUpTo(fd, std::numeric_limits<std::size_t>::max(), m_bytes);
  }
  ::close(fd);
}

}  // namespace YExcel
