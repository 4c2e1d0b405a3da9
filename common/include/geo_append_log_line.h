#pragma once
// Time-stamped event lines in a file of the program folder.

#include "geo_string.h"

// Appends "YYYY-MM-DD hh:mm:ss_____" (local time), `text` and CR LF, in the
// system code page, to `fileName` in the program folder, opening and
// closing it for this one line; nothing happens when it cannot be opened.
void Geo_AppendLogLine(const Geo_string& text, const Geo_string& fileName);
