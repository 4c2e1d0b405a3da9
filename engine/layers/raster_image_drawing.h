#pragma once
// A raster picture stretched onto a device context in one StretchDIBits
// call: a top-down device-independent bitmap, 8-bit pictures through a
// grey colour table, 32-bit ones as the screen's own pixels.

#include <gdi/gdi.h>

#include "raster_mosaic.h"

namespace korvath_map {

// Draws the whole picture into `target` (device pixels). Bitmap rows start
// on 4-byte boundaries: grey rows of another length go over padded.
void StretchRasterImage(HDC dc, const RasterImage& image, const RECT& target);

}  // namespace korvath_map
