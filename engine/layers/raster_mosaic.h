#pragma once
// The picture a raster request returns: the chosen tiles decoded side by
// side, then cut to the image's extent where the last column or row of
// tiles reaches beyond it.

#include <cstdint>
#include <vector>

#include "raster_file.h"
#include "raster_tile_index.h"

namespace korvath_map {

struct RasterImage {
  std::vector<uint8_t> pixels;  // rows top first, width x bits / 8 bytes each, no padding
  // 8: grey levels; 32: RGB32 words, the screen's own form, which colour
  // tiles take whatever depth the pair stores them in.
  int32_t bitsPerPixel = 32;
  int32_t width = 0, height = 0;
  GRsMbr covered;  // the map rectangle the pixels cover
};

// The grid's tiles read from the companion and decoded into one picture of
// rows x tile size by columns x tile size pixels, grey when the pair's
// `tileBits` is 8, colour otherwise. A tile that cannot be read or does not
// decode to tile size square is black. False when the picture would be
// larger than any window needs.
bool ReadTileMosaic(CGRsFile& companion, const RasterTileGrid& grid, int32_t tileSize,
                    int32_t tileBits, RasterImage& out);

// Keeps the mosaic whole when `extent` contains it; otherwise its top-left
// part that the intersection covers, the width raised to a multiple of 4
// (never beyond the mosaic). False, no picture, when nothing is left.
bool CutToExtent(const GRsMbr& extent, const RasterTileGrid& grid, RasterImage& image);

}  // namespace korvath_map
