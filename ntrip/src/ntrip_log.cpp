/*
 * Keeps no file open and no state between calls: a log line is built whole in memory, then
 * appended through a descriptor of its own, while debug text goes to the debugger output only.
 */
#include "ntrip_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "geo_path.h"
#include "platform_debug.h"

void WriteLog(const std::string& text) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The stamp, such as "[07:05:09]  ", takes 12 characters and its zero.
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d]  ", utc.tm_hour, utc.tm_min, utc.tm_sec);
  const std::string line = stamp + text + "\r\n";
  const std::string path = Geo_PathToNative(Geo_JoinPath(Geo_GetProgramFolder(), L"logView.txt"));
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_DSYNC, 0644);
  if (fd < 0) return;
  // One write: lines of the worker and of the caller never interleave.
  [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
  ::close(fd);
}

void DebugText(const std::string& text) { OutputDebugString(Geo_string(text.c_str()).c_str()); }
