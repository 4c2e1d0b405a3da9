#pragma once
// One encoded raster tile to the plain pixel rows the raster reader copies
// into its mosaic: `side` rows, top row first, each `side` pixels without
// padding; 8 bits per pixel are grey levels, 24 bits blue, green, red.
// Whatever depth the tile was encoded in is converted to the one asked for.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace imaging {

// Empty when the bytes are no image a codec reads, when the image is not
// `side` by `side` pixels (told from its header, before anything is
// decoded) or when `bitsPerPixel` is neither 8 nor 24.
std::vector<uint8_t> DecodeTileBuffer(const void* data, size_t length, int side, int bitsPerPixel);

}  // namespace imaging
