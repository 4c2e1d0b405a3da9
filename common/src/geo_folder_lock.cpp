/*
 * Takes an exclusive flock on an existing folder without waiting, and can tell later whether a
 * path still names that folder.
 */
#include "geo_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

Geo_FolderLock::Result Geo_FolderLock::Take(const std::string& nativePath) {
  Release();
  m_error = 0;
  const int fd = ::open(nativePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    m_error = errno;
    return Result::kFailed;
  }
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // Saved first, since close may change errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Result::kHeld;
    m_error = error;
    return Result::kFailed;
  }
  m_fd = fd;
  return Result::kTaken;
}

void Geo_FolderLock::Release() {
  if (m_fd < 0) return;
  ::close(m_fd);
  m_fd = -1;
}

// Compares device and inode, because the lock follows the folder and not its path: once another
// folder stands at the path, this gives false.
bool Geo_FolderLock::Holds(const std::string& nativePath) const {
  struct stat held {};
  struct stat named {};
  return m_fd >= 0 && ::fstat(m_fd, &held) == 0 && ::stat(nativePath.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}
