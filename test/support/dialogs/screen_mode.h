#pragma once
// Runs a test at the normal or the high resolution, and back to normal
// afterwards.

#include "global_data.h"

class ScreenMode {
 public:
  explicit ScreenMode(bool hiRes) { CGlobalData::GetInstance()->SetHiRes(hiRes); }
  ~ScreenMode() { CGlobalData::GetInstance()->SetHiRes(false); }
  ScreenMode(const ScreenMode&) = delete;
  ScreenMode& operator=(const ScreenMode&) = delete;
};
