#pragma once
// The password the login dialog starts with: an installer's or user's
// setting, text value "DefaultPassword" of the program's registry key
// (software\Ombrix under the current user). The program has none of its
// own: empty while the value is absent or not text.

#include "geo_string.h"

Geo_string ReadDefaultPassword();
