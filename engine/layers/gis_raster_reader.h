#pragma once
// The reader behind a raster layer: it opens a tile pair (raster_records.h),
// holds its whole tile index and, for a map rectangle and a device window,
// returns the picture of the level that suits the window, a tile at a time.
//
// A pair that cannot be read whole, or loops, is refused when it is opened;
// a tile that cannot be read or decoded only leaves its cell black.

#include <cstdint>
#include <memory>

#include "layers/raster_mosaic.h"
#include "layers/raster_records.h"
#include "layers/raster_tile_index.h"

namespace korvath_map {

class Gis_RasterReader {
 public:
  // A path whose extension is "rsd" in any case; the companion is the same
  // path ending in "rsx". Opening again replaces what was open; a refused
  // pair leaves the reader closed.
  bool Open(const Geo_string& path);
  bool IsOpen() const { return m_index != nullptr; }

  const RasterFileHeader& Header() const { return m_header; }

  // The picture covering `request` for a window of `width` x `height`
  // pixels, as the mosaic of its tiles; false, no picture, when the reader
  // is closed or no tile of the chosen level meets the request. The mosaic
  // names the reader's tiles: it serves until the reader opens or closes.
  bool GetMosaic(const GRsMbr& request, int32_t width, int32_t height, RasterMosaic& out);
  // Decodes the tile at `row`, `column` of a mosaic of this reader's into
  // `out`, whose buffers serve as they stand; black when the tile cannot be
  // read or decoded.
  void ReadTile(const RasterMosaic& mosaic, size_t row, size_t column, RasterTilePixels& out) {
    ReadMosaicTile(m_companion, mosaic, row, column, out);
  }

 private:
  void Close();

  RasterFileHeader m_header;                 // as constructed until a pair is open
  std::unique_ptr<RasterTileIndex> m_index;  // null while closed
  CGRsFile m_data;
  CGRsFile m_companion;
};

}  // namespace korvath_map
