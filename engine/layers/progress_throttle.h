#pragma once
// How a long drawing pass shows its progress and learns that the user
// tapped, without spending its time on either: what it has drawn is
// pushed to the screen at most every 600 ms, and the message queue is
// polled at most once per tick count.
//
// The two tick counts belong to the pass that uses them: each pass (a
// vector layer's, a web tile layer's) keeps its own ProgressTicks.

#include <gdi/gdi_types.h>

#include "itf_track_cancel.h"

namespace korvath_map {

struct ProgressTicks {
  DWORD lastPush = 0;  // when the cache was last pushed to the screen
  DWORD lastPoll = 0;  // when the message queue was last asked
};

// Without a cancel object both ticks become now and the result is 0.
// Otherwise 1 when the cancel object reports a waiting stylus message
// (left in the queue), else 0; `noPush` asks for progress without the
// cache being shown.
int ProgressThrottle(ProgressTicks& ticks, ITF_TrackCancel* cancel, int32_t cacheId, bool noPush);

}  // namespace korvath_map
