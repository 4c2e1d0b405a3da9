/*
 * Climbs from the window through its parents, stopping after three levels or at a null handle.
 */
#include "ui/window_text_up.h"

void SetWindowTextUp(HWND window, const Geo_string& text) {
  constexpr int kLevels = 3;
  for (int level = 0; level < kLevels && window; ++level) {
    SetWindowText(window, text.c_str());
    window = GetParent(window);
  }
}
