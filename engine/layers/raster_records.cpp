/*
 * Turns the fixed-size records of a raster data file into structs. Each reader pulls its whole
 * record into a stack buffer, picks the fields out at their byte offsets and tests them. The
 * caller's struct is assigned last, so a false return leaves it as it was. Nothing is kept between
 * calls: following the offsets from record to record is the caller's part.
 */
#include "layers/raster_records.h"

#include <cmath>

#include "core/byte_access.h"

namespace korvath_map {

namespace {

constexpr uint64_t kHeaderSize = 56;
constexpr uint64_t kLevelSize = 56;
constexpr uint64_t kNodeSize = 72;

// Y grows upwards, so top may not lie below bottom; a rectangle of zero width or height passes.
bool IsFiniteRect(const Gis_EnvelopeRect& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
         std::isfinite(r.bottom) && r.right >= r.left && r.top >= r.bottom;
}

Gis_EnvelopeRect RectAt(const unsigned char* bytes) {
  return {LoadLE<double>(bytes), LoadLE<double>(bytes + 8), LoadLE<double>(bytes + 16),
          LoadLE<double>(bytes + 24)};
}

// CutToExtent divides map distances by these values, so zero must not get through.
bool IsResolution(double units) { return std::isfinite(units) && units > 0; }

}  // namespace

bool ReadRasterHeader(CGRsFile& data, RasterFileHeader& out) {
  unsigned char b[kHeaderSize];
  if (!data.ReadAt(0, b, sizeof b)) return false;
  RasterFileHeader h;
  h.extent = RectAt(b + 8);
  h.levelCount = LoadLE<int32_t>(b + 40);
  h.bitsPerPixel = LoadLE<int32_t>(b + 44);
  h.tileSize = LoadLE<int32_t>(b + 48);
  h.coordinateKind = LoadLE<int32_t>(b + 52);
  if (!IsFiniteRect(h.extent) || h.levelCount < 0 || h.levelCount > kMaxRasterLevelCount ||
      (h.bitsPerPixel != 8 && h.bitsPerPixel != 24) || h.tileSize < 1 ||
      h.tileSize > kMaxRasterTileSize)
    return false;
  out = h;
  return true;
}

bool ReadRasterLevel(CGRsFile& data, uint64_t offset, int32_t levelCount, RasterLevelRecord& out) {
  unsigned char b[kLevelSize];
  if (!data.ReadAt(offset, b, sizeof b)) return false;
  RasterLevelRecord r;
  r.level = LoadLE<int32_t>(b);
  r.xUnits = LoadLE<double>(b + 8);
  r.yUnits = LoadLE<double>(b + 16);
  r.rootOffset = LoadLE<int32_t>(b + 24);
  r.nextOffset = LoadLE<int32_t>(b + 32);
  // The upper bound is inclusive: RasterTileIndex::Collect indexes levelCount + 1 slots by this
  // number. The signs of the two offsets are left to the caller.
  if (r.level < 0 || r.level > levelCount || !IsResolution(r.xUnits) || !IsResolution(r.yUnits))
    return false;
  out = r;
  return true;
}

bool ReadRasterNode(CGRsFile& data, uint64_t offset, RasterNodeRecord& out) {
  unsigned char b[kNodeSize];
  if (!data.ReadAt(offset, b, sizeof b)) return false;
  RasterNodeRecord r;
  // Neither value is tested here; DecodeTile asks the companion whether it holds the range before
  // allocating.
  r.imageOffset = LoadLE<uint32_t>(b + 4);
  r.imageLength = LoadLE<uint32_t>(b + 8);
  r.rect = RectAt(b + 24);
  for (int i = 0; i < 4; ++i) r.children[i] = LoadLE<uint32_t>(b + 56 + 4 * i);
  if (!IsFiniteRect(r.rect)) return false;
  out = r;
  return true;
}

}  // namespace korvath_map
