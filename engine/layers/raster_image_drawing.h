#pragma once
// A raster picture stretched onto a device context in one StretchDIBits
// call: a top-down device-independent bitmap, 8-bit pictures through a
// grey colour table, 24-bit ones as blue, green, red.

#include <gdi/gdi.h>

#include "raster_mosaic.h"

namespace korvath_map {

// Draws the whole picture into `target` (device pixels). The bitmap is
// described as the picture's width raised to a multiple of 4, so its rows
// are also the rows the drawing layer reads; the bits handed over always
// hold that many rows of that length.
void StretchRasterImage(HDC dc, const RasterImage& image, const RECT& target);

}  // namespace korvath_map
