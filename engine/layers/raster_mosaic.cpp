#include "raster_mosaic.h"

#include <algorithm>
#include <cstring>

#include "imaging/tile_buffer.h"

namespace korvath_map {

namespace {

// A picture for any real screen is a few tens of megabytes; a request past
// this gets no picture rather than the memory it asks for.
constexpr uint64_t kMaxMosaicBytes = uint64_t{1} << 30;

// Decodes one tile into its cell of rows `stride` bytes apart; false when
// the tile cannot be read or decoded, the cell then holding part of a
// picture or the last one.
// `encoded` is the read buffer, kept from tile to tile.
bool DecodeTile(CGRsFile& companion, const RasterTileEntry& tile, int32_t side,
                int32_t bitsPerPixel, std::vector<uint8_t>& encoded, uint8_t* cell, size_t stride) {
  // Checked before anything is allocated for it.
  if (!companion.Holds(tile.imageOffset, tile.imageLength)) return false;
  encoded.resize(tile.imageLength);
  return companion.ReadAt(tile.imageOffset, encoded.data(), encoded.size()) &&
         imaging::DecodeTileBuffer(encoded.data(), encoded.size(), side, bitsPerPixel, cell,
                                   stride);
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

bool ReadTileMosaic(CGRsFile& companion, const RasterTileGrid& grid, int32_t tileSize,
                    int32_t tileBits, RasterImage& out) {
  const int32_t bitsPerPixel = tileBits == 8 ? 8 : 32;
  const uint64_t side = static_cast<uint64_t>(tileSize);
  const uint64_t tileRow = side * static_cast<uint64_t>(bitsPerPixel / 8);
  const uint64_t rows = grid.size(), columns = grid.front().size();
  const uint64_t stride = columns * tileRow;
  if (rows * side * stride > kMaxMosaicBytes) return false;

  out.bitsPerPixel = bitsPerPixel;
  out.width = static_cast<int32_t>(columns * side);
  out.height = static_cast<int32_t>(rows * side);
  // Every cell is written, by its tile or with black: the buffer of the
  // last picture serves as it stands.
  out.pixels.resize(rows * side * stride);
  std::vector<uint8_t> encoded;
  for (uint64_t r = 0; r < rows; ++r) {
    for (uint64_t c = 0; c < columns; ++c) {
      uint8_t* cell = out.pixels.data() + r * side * stride + c * tileRow;
      if (DecodeTile(companion, *grid[r][c], tileSize, bitsPerPixel, encoded, cell, stride))
        continue;
      for (uint64_t y = 0; y < side; ++y) PaintBlack(cell + y * stride, side, bitsPerPixel);
    }
  }
  return true;
}

bool CutToExtent(const GRsMbr& extent, const RasterTileGrid& grid, RasterImage& image) {
  const RasterTileEntry& first = *grid.front().front();
  const RasterTileEntry& last = *grid.back().back();
  image.covered = {first.rect.minX, last.rect.minY, last.rect.maxX, first.rect.maxY};
  if (extent.Contains(image.covered)) return true;

  GRsMbr covered;
  if (!extent.Intersection(image.covered, covered)) return false;
  int32_t width = PixelsWithin(covered.maxX - covered.minX, first.xUnits, image.width);
  width = std::min((width + 3) / 4 * 4, image.width);
  const int32_t height = PixelsWithin(covered.maxY - covered.minY, first.yUnits, image.height);
  if (width == 0 || height == 0) return false;

  const size_t pixel = static_cast<size_t>(image.bitsPerPixel / 8);
  const size_t fromStride = static_cast<size_t>(image.width) * pixel;
  const size_t toStride = static_cast<size_t>(width) * pixel;
  // In place: each row moves to where no row still to be moved lies.
  for (size_t k = 1; k < static_cast<size_t>(height); ++k)
    std::memmove(image.pixels.data() + k * toStride, image.pixels.data() + k * fromStride,
                 toStride);
  image.pixels.resize(toStride * static_cast<size_t>(height));
  image.width = width;
  image.height = height;
  image.covered = covered;
  return true;
}

}  // namespace korvath_map
