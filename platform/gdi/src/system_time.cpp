// Tick count and FILETIME conversion.
#include "gdi/system_time.h"

#include <chrono>
#include <limits>

namespace {

constexpr int64_t kEpoch = int64_t(kFileTimeUnixEpoch);

uint64_t Join(const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

}  // namespace

extern "C" {

DWORD GetTickCount() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return DWORD(uint64_t(ms.count()));  // wraps every 49.7 days, as on the handheld
}

BOOL UnixTimeToFileTime(int64_t unix100ns, FILETIME* out) {
  if (!out || unix100ns < -kEpoch || unix100ns > std::numeric_limits<int64_t>::max() - kEpoch)
    return FALSE;
  uint64_t v = uint64_t(unix100ns + kEpoch);
  *out = FILETIME{DWORD(v), DWORD(v >> 32)};
  return TRUE;
}

int64_t FileTimeToUnixTime(const FILETIME* time) {
  if (!time) return 0;
  uint64_t v = Join(*time);
  // Values past the largest signed count are not valid times; they saturate.
  if (v > uint64_t(std::numeric_limits<int64_t>::max())) v = std::numeric_limits<int64_t>::max();
  return int64_t(v) - kEpoch;
}

void GetSystemTimeAsFileTime(FILETIME* out) {
  auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
      std::chrono::system_clock::now().time_since_epoch());
  UnixTimeToFileTime(ticks.count(), out);
}

}  // extern "C"
