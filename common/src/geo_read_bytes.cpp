/*
 * Appends from a descriptor until `out` holds `limit` bytes, counting those it held on entry. End
 * of input before that is also success.
 */
#include "geo_read_bytes.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

bool Geo_ReadUpTo(int fd, std::size_t limit, std::string& out) {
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
