#include "file_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace YExcel {

FileBytes::FileBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    const auto size = static_cast<std::size_t>(status.st_size);
    // The whole file is wanted: populating the mapping in one call costs
    // far less than a fault on each page as the reader reaches it.
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (map != MAP_FAILED) {
      m_map = map;
      m_mapped = size;
      m_bytes = std::string_view(static_cast<const char*>(map), size);
      m_ok = true;
    }
  }
  // Whatever is not mapped is read: a pipe, an empty file; a folder fails
  // in its read.
  if (m_map == nullptr) {
    m_ok = readAll(fd);
    m_bytes = m_read;
  }
  ::close(fd);
}

FileBytes::~FileBytes() {
  if (m_map != nullptr) ::munmap(m_map, m_mapped);
}

bool FileBytes::readAll(int fd) {
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count == 0) return true;
    if (count < 0 && errno != EINTR) return false;
    if (count > 0) m_read.append(buffer, static_cast<std::size_t>(count));
  }
}

}  // namespace YExcel
