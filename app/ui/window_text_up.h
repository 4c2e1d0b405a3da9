#pragma once
// The title of a window and of the windows it sits in.

#include "geo_string.h"
#include "win/window_handle.h"

// Sets the text of the window, its parent and the parent's parent (a tab page's title reaches
// its dialog and the frame). Nothing for a null window.
void SetWindowTextUp(HWND window, const Geo_string& text);
