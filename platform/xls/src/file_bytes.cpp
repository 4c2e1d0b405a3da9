#include "file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

#include "geo_read_bytes.h"

namespace YExcel {

FileBytes::FileBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    // Reserving the whole length up front keeps a large workbook to one
    // allocation; what the file gains meanwhile is not read.
    const auto size = static_cast<std::size_t>(status.st_size);
    m_bytes.reserve(size);
    m_ok = Geo_ReadUpTo(fd, size, m_bytes) && m_bytes.size() == size;
  } else {
    // A pipe, or a folder, which fails in its read.
    m_ok = Geo_ReadUpTo(fd, std::numeric_limits<std::size_t>::max(), m_bytes);
  }
  ::close(fd);
}

}  // namespace YExcel
