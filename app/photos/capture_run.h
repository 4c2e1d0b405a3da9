#pragma once
// The camera helper "Capture.exe" of the program folder, run for one photo
// and waited for. The camera dialog is the helper's window: meanwhile the
// caller takes no user input but goes on painting (a local event loop that
// excludes user input, never a wait inside a paint).

#include "geo_string.h"

// Runs the helper for `fileName` in `folder` and waits for it to end; its
// exit code (0 saved, 1 cancelled), or -1 when it could not be started.
int RunCapture(const Geo_string& folder, const Geo_string& fileName);
