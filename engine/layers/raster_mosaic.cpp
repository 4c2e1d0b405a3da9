#include "layers/raster_mosaic.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "imaging/tile_buffer.h"

namespace korvath_map {

namespace {

// A picture for any real screen is a few tens of megabytes as screen
// pixels; a request past this is no window's and gets no picture, which
// also keeps the picture's sides far from the limits of a stretch's
// arithmetic.
constexpr uint64_t kMaxMosaicBytes = uint64_t{1} << 30;

// Decodes one tile into `out`; false when the tile cannot be read or
// decoded, the pixels then holding part of a picture or the last one.
bool DecodeTile(CGRsFile& companion, const RasterTileEntry& tile, int32_t side,
                int32_t bitsPerPixel, RasterTilePixels& out) {
  // Checked before anything is allocated for it.
  if (!companion.Holds(tile.imageOffset, tile.imageLength)) return false;
  out.encoded.resize(tile.imageLength);
  return companion.ReadAt(tile.imageOffset, out.encoded.data(), out.encoded.size()) &&
         imaging::DecodeTileBuffer(out.encoded.data(), out.encoded.size(), side, bitsPerPixel,
                                   out.pixels.data(), out.stride);
}

// `n` black pixels: grey level 0, or RGB32 black, its unused byte full as
// the screen's pixels keep it.
void PaintBlack(uint8_t* row, uint64_t n, int32_t bitsPerPixel) {
  if (bitsPerPixel == 8) {
    std::memset(row, 0, n);
    return;
  }
  constexpr uint32_t kBlack = 0xFF000000;
  for (uint64_t x = 0; x < n; ++x) std::memcpy(row + 4 * x, &kBlack, sizeof kBlack);
}

// Whole pixels spanned by `units` map units, at most `limit`.
int32_t PixelsWithin(double units, double unitsPerPixel, int32_t limit) {
  const double pixels = units / unitsPerPixel;
  return pixels >= limit ? limit : pixels > 0 ? static_cast<int32_t>(pixels) : 0;
}

}  // namespace

bool PlanTileMosaic(RasterTileGrid grid, int32_t tileSize, int32_t tileBits, RasterMosaic& out) {
  const int32_t bitsPerPixel = tileBits == 8 ? 8 : 32;
  const uint64_t side = static_cast<uint64_t>(tileSize);
  const uint64_t rows = grid.size(), columns = grid.front().size();
  if (rows * side * columns * side * static_cast<uint64_t>(bitsPerPixel / 8) > kMaxMosaicBytes)
    return false;
  out.grid = std::move(grid);
  out.tileSize = tileSize;
  out.bitsPerPixel = bitsPerPixel;
  out.width = static_cast<int32_t>(columns * side);
  out.height = static_cast<int32_t>(rows * side);
  return true;
}

bool CutToExtent(const GRsMbr& extent, RasterMosaic& mosaic) {
  const RasterTileEntry& first = *mosaic.grid.front().front();
  const RasterTileEntry& last = *mosaic.grid.back().back();
  mosaic.covered = {first.rect.minX, last.rect.minY, last.rect.maxX, first.rect.maxY};
  if (extent.Contains(mosaic.covered)) return true;

  GRsMbr covered;
  if (!extent.Intersection(mosaic.covered, covered)) return false;
  int32_t width = PixelsWithin(covered.maxX - covered.minX, first.xUnits, mosaic.width);
  width = std::min((width + 3) / 4 * 4, mosaic.width);
  const int32_t height = PixelsWithin(covered.maxY - covered.minY, first.yUnits, mosaic.height);
  if (width == 0 || height == 0) return false;
  mosaic.width = width;
  mosaic.height = height;
  mosaic.covered = covered;
  return true;
}

void ReadMosaicTile(CGRsFile& companion, const RasterMosaic& mosaic, size_t row, size_t column,
                    RasterTilePixels& out) {
  const auto side = static_cast<size_t>(mosaic.tileSize);
  out.stride = (side * static_cast<size_t>(mosaic.bitsPerPixel / 8) + 3) / 4 * 4;
  // Every row is written, by the tile or with black: the last tile's
  // pixels serve as they stand.
  out.pixels.resize(side * out.stride);
  if (DecodeTile(companion, *mosaic.grid[row][column], mosaic.tileSize, mosaic.bitsPerPixel, out))
    return;
  for (size_t y = 0; y < side; ++y)
    PaintBlack(out.pixels.data() + y * out.stride, side, mosaic.bitsPerPixel);
}

}  // namespace korvath_map
