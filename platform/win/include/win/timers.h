#pragma once
// Timers of a window made with CWindowMessages, by the program's own ids. A
// firing delivers WM_TIMER with wParam = id to the window's procedure. Both
// calls are made on the window's own thread; elsewhere, or for a null or
// destroyed window, they do nothing and return 0.

#include "win/window_handle.h"

#include <cstddef>

// Starts timer `id` (non-zero), or restarts it with the new period if it
// runs. The program's timers call its window procedure, never a callback,
// hence the null last argument. Returns the id, or 0.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, std::nullptr_t timerProc);
// 1 if timer `id` ran and is now stopped, else 0.
BOOL KillTimer(HWND window, UINT_PTR id);
