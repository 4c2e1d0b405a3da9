#pragma once
// UTF-8 straight to wide text, for stores that keep their texts in UTF-8
// and readers that must not lose what the code page cannot hold (the
// opposite direction is Geo_ToUTF8, geo_string.h).

#include <string_view>

#include "geo_string.h"

// Every character whole; a malformed sequence reads as one U+FFFD per byte.
Geo_string Geo_FromUTF8(std::string_view text);
