/*
 * Writes the pieces in order to a temporary file beside the target, syncs it and renames it over
 * the target, so the path shows either the old content or the complete new one. The rename itself
 * is not synced here; Geo_SyncToDisk on the folder does that.
 */
#include "geo_replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // A write may take only part of the bytes; the rest goes round again.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool Geo_ReplaceFile(const std::string& nativePath, std::initializer_list<std::string_view> pieces,
                     mode_t mode) {
  std::string temporary = nativePath + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = true;
  for (std::string_view piece : pieces) ok = ok && WriteAll(fd, piece);
  ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  // Closed first, so an earlier failure cannot skip it.
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temporary.c_str(), nativePath.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

bool Geo_SyncToDisk(const std::string& nativePath) {
  // Read access opens a folder as well as a file, and is all fsync needs.
  const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}
