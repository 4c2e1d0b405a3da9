#pragma once
// How a feature photo's stamp looks, the same in the picture control's
// preview and in the stamped file, and the format code a photo's name
// gives it.

#include <gdi/gdi_types.h>

#include "geo_string.h"

// The stamp texts' colour: red.
constexpr COLORREF kPhotoStampColour = 0x0000FF;

// "Times New Roman", cell height 20, average width 10, weight 600.
LOGFONTW PhotoStampFont();

// 3 (JPEG) for a name whose extension is "jpg" in any case, else 1 (BMP).
int PhotoFormatOfName(const Geo_string& name);
