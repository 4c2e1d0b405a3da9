#pragma once
// The messages of an averaging run to the window that started it (numbers
// in win/window_messages.h). Both carry their values rather than addresses
// of the workspace's members, so a message handled after the workspace is
// gone still reads what was reported:
//
//   WM_COLLECT_PROGRESS  wParam 0, lParam the samples taken so far in this
//                        run, the first included
//   WM_COLLECT_POSITION  wParam 0, lParam a CollectPosition that the message
//                        carries and frees once it has been handled

#include <cstdint>

#include "win/window_handle.h"

struct CollectPosition {
  double x = 0;
  double y = 0;
  double z = 0;
  uint8_t valid = 0;  // 1 averaged position, 0 no fix or time-out
};

BOOL PostCollectProgress(HWND window, int count);
BOOL PostCollectPosition(HWND window, const CollectPosition& position);

// What the messages carry, read while the window handles them.
int CollectProgressOf(LPARAM lParam);
const CollectPosition& CollectPositionOf(LPARAM lParam);
