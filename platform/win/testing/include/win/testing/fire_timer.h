#pragma once
// Lets a test fire a window's running timer at once, on the window's thread,
// instead of waiting for its period. Library win_timer_firing, built for the
// tests alone: the program holds none of it.

#include "win/window_handle.h"

// Delivers WM_TIMER for `id` and returns 1 if that timer runs on the window,
// else 0 (nothing delivered).
BOOL FireTimerForTest(HWND window, UINT_PTR id);
