#pragma once
// The picture a raster request returns, described by the tiles it is made
// of: the chosen tiles side by side, cut to the image's extent where the
// last column or row of tiles reaches beyond it. The picture is never
// assembled: its tiles are decoded one at a time into one buffer, which
// serves from tile to tile and from draw to draw, and each is drawn before
// the next is decoded (raster_image_drawing.h). A drawing so touches one
// tile's pixels and its target, and a tile stays in the processor's cache
// from its decoding to its drawing, however small that cache is.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "layers/raster_file.h"
#include "layers/raster_tile_index.h"

namespace korvath_map {

struct RasterMosaic {
  RasterTileGrid grid;   // the tiles, rows top first; the index's, so valid while it is
  int32_t tileSize = 0;  // pixels a side of every tile
  // 8: grey levels; 32: RGB32 words, the screen's own form, which colour
  // tiles take whatever depth the pair stores them in.
  int32_t bitsPerPixel = 32;
  int32_t width = 0, height = 0;  // of the picture: the grid's pixels, cut to the extent
  GRsMbr covered;                 // the map rectangle the picture covers
};

// One decoded tile of a mosaic. Its buffers are kept from tile to tile.
struct RasterTilePixels {
  std::vector<uint8_t> pixels;  // tile size rows, top row first
  size_t stride = 0;  // bytes from one row to the next: a multiple of 4, as bitmap rows start
  std::vector<uint8_t> encoded;  // the tile's bytes as the companion holds them
};

// The mosaic of the grid's tiles, grey when the pair's `tileBits` is 8,
// colour otherwise; uncut. False when the picture would be larger than any
// window needs.
bool PlanTileMosaic(RasterTileGrid grid, int32_t tileSize, int32_t tileBits, RasterMosaic& out);

// Keeps the mosaic whole when `extent` contains it; otherwise its top-left
// part that the intersection covers, the width raised to a multiple of 4
// (never beyond the mosaic). False, no picture, when nothing is left.
bool CutToExtent(const GRsMbr& extent, RasterMosaic& mosaic);

// Decodes the tile at `row`, `column` of the mosaic into `out`. A tile that
// cannot be read or does not decode to tile size square is black.
void ReadMosaicTile(CGRsFile& companion, const RasterMosaic& mosaic, size_t row, size_t column,
                    RasterTilePixels& out);

}  // namespace korvath_map
