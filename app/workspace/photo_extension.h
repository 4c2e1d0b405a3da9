#pragma once
// Photo file names told apart by their extension. Each caller names the
// extensions it takes: the attribute page offers a stored name again as a
// jpg, bmp or png photo, while the upload collects jpg and bmp photos only.

#include <initializer_list>

#include "geo_string.h"

// True when `name` ends in "." and one of `extensions` (given in lower case,
// without the dot), in any letter case. A name without "." has no extension.
bool HasPhotoExtension(const Geo_string& name, std::initializer_list<const wchar_t*> extensions);
