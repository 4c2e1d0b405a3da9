#pragma once
// The values an installer or the user sets for the program: the program's
// registry key, software\Ombrix under the current user.

#include "geo_string.h"

// The text value `name`, up to its first terminator; empty while the key or
// the value is absent or the value is not text.
Geo_string ReadProgramKeyText(const wchar_t* name);
