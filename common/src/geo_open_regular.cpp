#include "geo_open_regular.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "geo_path.h"
#include "geo_read_bytes.h"

namespace {

// Closes `fd` keeping the errno of the failure that makes it go.
int CloseFailed(int fd, int error) {
  ::close(fd);
  errno = error;
  return -1;
}

// The flags fopen opens a file with for `mode`.
int OpenFlags(const char* mode) {
  const bool update = std::strchr(mode, '+') != nullptr;
  int flags = update ? O_RDWR : O_RDONLY;
  if (mode[0] == 'w') flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
  if (mode[0] == 'a') flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
  if (std::strchr(mode, 'x') != nullptr) flags |= O_EXCL;
  return flags;
}

}  // namespace

int Geo_OpenRegularFile(const std::string& nativePath, int flags) {
  // Without O_NONBLOCK the open itself waits on a pipe that has no writer.
  const int fd = ::open(nativePath.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0) return CloseFailed(fd, errno);
  if (!S_ISREG(status.st_mode)) return CloseFailed(fd, S_ISDIR(status.st_mode) ? EISDIR : ENXIO);
  // Reads and writes of the file wait as they always do.
  const int statusFlags = ::fcntl(fd, F_GETFL);
  if (statusFlags < 0 || ::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK) != 0)
    return CloseFailed(fd, errno);
  return fd;
}

int Geo_OpenRegularFile(const Geo_string& path, int flags) {
  return Geo_OpenRegularFile(Geo_PathToNative(path), flags);
}

std::FILE* Geo_OpenRegularStream(const std::string& nativePath, const char* mode) {
  const int fd = Geo_OpenRegularFile(nativePath, OpenFlags(mode));
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, mode);
  if (!stream) CloseFailed(fd, errno);
  return stream;
}

std::FILE* Geo_OpenRegularStream(const Geo_string& path, const char* mode) {
  return Geo_OpenRegularStream(Geo_PathToNative(path), mode);
}

bool Geo_ReadRegularFile(const std::string& nativePath, std::string& bytes) {
  bytes.clear();
  const int fd = Geo_OpenRegularFile(nativePath, O_RDONLY);
  if (fd < 0) return false;
  struct stat status {};
  bool read = ::fstat(fd, &status) == 0;
  if (read) {
    // One allocation for the whole file; what it gains meanwhile is not
    // read.
    const auto size = static_cast<std::size_t>(status.st_size);
    bytes.reserve(size);
    read = Geo_ReadUpTo(fd, size, bytes) && bytes.size() == size;
  }
  ::close(fd);
  return read;
}
