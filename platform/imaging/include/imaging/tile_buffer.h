#pragma once
// One encoded raster tile to the plain pixel rows the raster reader
// assembles its pictures from: `side` rows, top row first, each `side`
// pixels; 8 bits per pixel are grey levels, 24 bits blue, green, red.
// Whatever depth the tile was encoded in is converted to the one asked for.

#include <cstddef>
#include <cstdint>

namespace imaging {

// Writes the rows at `rows`, each `stride` bytes after the one before (at
// least side x bitsPerPixel / 8). False, with nothing written, when the
// bytes are no image a codec reads, when the image is not `side` by `side`
// pixels (told from its header, before anything is decoded) or when
// `bitsPerPixel` is neither 8 nor 24.
bool DecodeTileBuffer(const void* data, size_t length, int side, int bitsPerPixel, uint8_t* rows,
                      size_t stride);

}  // namespace imaging
