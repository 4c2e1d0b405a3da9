#pragma once
// Runs a test at the normal or the high resolution, and back to normal
// afterwards.

#include "global_data.h"
#include "screen_metrics.h"

// The mode where the program keeps it: in the settings, and handed to the
// widgets.
inline void SetScreenMode(bool hiRes) {
  CGlobalData::GetInstance()->SetHiRes(hiRes);
  SetAssumedScreenHiRes(hiRes);
}

class ScreenMode {
 public:
  explicit ScreenMode(bool hiRes) { SetScreenMode(hiRes); }
  ~ScreenMode() { SetScreenMode(false); }
  ScreenMode(const ScreenMode&) = delete;
  ScreenMode& operator=(const ScreenMode&) = delete;
};
