#include "layers/progress_throttle.h"

#include <gdi/system_time.h>

namespace korvath_map {

namespace {

// Long enough that pushing the cache costs little of the pass, short
// enough that a slow layer is seen to grow.
constexpr DWORD kPushIntervalMs = 600;

}  // namespace

int ProgressThrottle(ProgressTicks& ticks, ITF_TrackCancel* cancel, int32_t cacheId, bool noPush) {
  const DWORD now = GetTickCount();
  if (!cancel) {
    ticks.lastPush = ticks.lastPoll = now;
    return 0;
  }
  if (DWORD(now - ticks.lastPush) > kPushIntervalMs) {
    cancel->Progress(cacheId, noPush ? 0 : 1);
    ticks.lastPush = now;
  }
  if (now == ticks.lastPoll) return 0;
  ticks.lastPoll = now;
  return cancel->Cancelled(0) ? 1 : 0;
}

}  // namespace korvath_map
