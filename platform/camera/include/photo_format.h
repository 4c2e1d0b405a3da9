#pragma once
// The picture format a photo is saved in, chosen by its file name.

#include "geo_string.h"

// Qt's format name for the name's extension, compared in lower case:
// "BMP" for ".bmp", "PNG" for ".png", "JPG" for anything else (".jpg",
// ".jpeg", another extension or none).
const char* PhotoFormatForName(const Geo_string& fileName);
