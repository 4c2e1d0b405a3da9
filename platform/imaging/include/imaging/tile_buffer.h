#pragma once
// One encoded raster tile to the plain pixel rows the raster reader
// assembles its pictures from: `side` rows, top row first, each `side`
// pixels; 8 bits per pixel are grey levels, 32 bits RGB32 words (blue,
// green, red and 0xFF in memory), the form the screen's pixels take.
// Whatever depth the tile was encoded in is converted to the one asked for.

#include <cstddef>
#include <cstdint>

namespace imaging {

// Writes the rows at `rows`, each `stride` bytes after the one before (at
// least side x bitsPerPixel / 8; 32-bit rows start on 4-byte boundaries);
// the bytes between rows stay as they were.
// False when `bitsPerPixel` is neither 8 nor 32 or when the image is not
// `side` by `side` pixels (told from its header): nothing is written then.
// False also when the bytes are no image a codec reads or break off: the
// rows may then hold part of a picture.
bool DecodeTileBuffer(const void* data, size_t length, int side, int bitsPerPixel, uint8_t* rows,
                      size_t stride);

}  // namespace imaging
