#pragma once
/*
** Raster tile pairs. A georeferenced image is kept as a pyramid of square
** tiles in two files: a data file whose name ends in "rsd" (header, level
** records, tile records) and a companion whose name ends in "rsx" (the
** encoded tile images: PNG, JPEG, BMP, anything Qt's codecs read). Both are
** little-endian and addressed by byte offsets from the start of the file.
** Nothing in the system writes them; tools/rasterpair does, for the tests.
**
** Header, 56 bytes at offset 0:
**    0 i32  reserved          4 i32  reserved
**    8 f64  left (smallest x, map units)      16 f64  top (largest y)
**   24 f64  right                              32 f64  bottom
**   40 i32  level count (level numbers run from 0 to it)
**   44 i32  bits per pixel: 8 (grey levels) or 24 (blue, green, red)
**   48 i32  tile size: every tile is that many pixels square
**   52 i32  coordinate kind: 1 degrees, 2 metres
**
** Level record, 56 bytes; the first at offset 56, each further one at the
** offset the previous one names. The chain runs from the finest level
** (level number 0) to the coarsest:
**    0 i32  level number       4 i32  unused
**    8 f64  map units per pixel along x      16 f64  along y
**   24 i32  offset of the root tile record (read from the last record)
**   28 i32  unused
**   32 i32  offset of the next level record; 0 ends the chain
**   36      20 bytes unused
**
** Tile record, 72 bytes, anywhere in the data file. The root is the single
** tile of the coarsest level; the children of a tile of chain record k are
** tiles of chain record k - 1, and tiles of level 0 have none:
**    0 i32  unused
**    4 u32  offset of the encoded image in the companion
**    8 u32  length of the encoded image
**   12      3 x i32 unused
**   24 f64  left      32 f64  top      40 f64  right      48 f64  bottom
**   56 u32  x 4 offsets of child tile records, 0 where there is none
**
** Pairs come from outside. A record that cannot be read whole, a header
** with values no pyramid has, a level with a level number outside 0 to the
** count or a resolution that is not finite and above 0, and a tile whose
** rectangle is not finite or turned over, are refused here.
*/

#include <array>
#include <cstdint>

#include "itf_geometry.h"
#include "layers/raster_file.h"

namespace korvath_map {

// Far beyond any real pyramid; they keep every size computed from them
// small.
constexpr int32_t kMaxRasterLevelCount = 63;
constexpr int32_t kMaxRasterTileSize = 4096;

constexpr uint64_t kRasterFirstLevelOffset = 56;

struct RasterFileHeader {
  Gis_EnvelopeRect extent{};  // the image, map units
  int32_t levelCount = 0;     // level numbers run from 0 to it
  int32_t bitsPerPixel = 24;  // 8 or 24
  int32_t tileSize = 256;     // pixels a side
  int32_t coordinateKind = 0;
};

struct RasterLevelRecord {
  int32_t level = 0;
  double xUnits = 0, yUnits = 0;  // map units per pixel
  int32_t rootOffset = 0;         // the root tile's record, on the last level
  int32_t nextOffset = 0;         // 0 ends the chain
};

struct RasterNodeRecord {
  uint32_t imageOffset = 0, imageLength = 0;  // in the companion
  Gis_EnvelopeRect rect{};
  std::array<uint32_t, 4> children{};  // 0 none
};

bool ReadRasterHeader(CGRsFile& data, RasterFileHeader& out);
bool ReadRasterLevel(CGRsFile& data, uint64_t offset, int32_t levelCount, RasterLevelRecord& out);
bool ReadRasterNode(CGRsFile& data, uint64_t offset, RasterNodeRecord& out);

}  // namespace korvath_map
