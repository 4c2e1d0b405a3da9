// Opens a raster pair made of the fuzzer's bytes and serves one request
// over its whole extent: a corrupt pair must be refused or drawn with
// black cells, never read or allocated beyond its files.
//
// Input: u16 length of the data file, little-endian; the data file; the
// rest is the companion. The seed is a two-level pair of 8-pixel tiles
// written by tools/rasterpair.

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "geo_path.h"
#include "layers/gis_raster_reader.h"
#include "temp_folder.h"

using namespace korvath_map;

namespace {

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ombrix_test::TempFolder scratch;
  if (size < 2) return 0;
  const size_t dataSize = std::min<size_t>(data[0] | data[1] << 8, size - 2);
  WriteFile(scratch.join("pair.rsd"), data + 2, dataSize);
  WriteFile(scratch.join("pair.rsx"), data + 2 + dataSize, size - 2 - dataSize);

  Gis_RasterReader reader;
  if (!reader.Open(Geo_PathFromNative(scratch.join("pair.rsd")))) return 0;
  RasterMosaic mosaic;
  if (!reader.GetMosaic(GRsMbr::FromEnvelope(reader.Header().extent), 100, 100, mosaic)) return 0;
  // Every tile decodes, or is black, into a buffer of whole rows.
  RasterTilePixels tile;
  const auto side = static_cast<size_t>(mosaic.tileSize);
  for (size_t row = 0; row < mosaic.grid.size(); ++row)
    for (size_t column = 0; column < mosaic.grid[row].size(); ++column) {
      reader.ReadTile(mosaic, row, column, tile);
      if (tile.pixels.size() != side * tile.stride ||
          tile.stride < side * static_cast<size_t>(mosaic.bitsPerPixel / 8))
        std::abort();
    }
  return 0;
}
