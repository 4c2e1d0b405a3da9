/*
 * Takes an exclusive flock on a file without waiting, and keeps it for as long as the descriptor
 * stays open.
 */
#include "geo_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

Geo_FileLock::Result Geo_FileLock::Take(const std::string& nativePath) {
  Release();
  int fd = ::open(nativePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A file this process may not write can still be locked through a read-only descriptor.
  if (fd < 0) fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Result::kNoFile;
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? Result::kHeld : Result::kNoFile;
  }
  m_fd = fd;
  return Result::kTaken;
}

void Geo_FileLock::Release() {
  if (m_fd < 0) return;
  ::close(m_fd);
  m_fd = -1;
}
