#pragma once
// Runs a test at the normal or the high resolution, and back to normal
// afterwards.

#include "ui/screen_metrics.h"

class ScreenMode {
 public:
  explicit ScreenMode(bool hiRes) { SetAssumedScreenHiRes(hiRes); }
  ~ScreenMode() { SetAssumedScreenHiRes(false); }
  ScreenMode(const ScreenMode&) = delete;
  ScreenMode& operator=(const ScreenMode&) = delete;
};
