/*
 * Opens a tile pair and plans the mosaics drawn from it. Opening builds header and index in locals
 * and installs them only when everything has loaded, and the index pointer doubles as the mark of
 * an open reader. Planning picks a grid from the index, lays it out and cuts it to the pair's
 * extent.
 */
#include "layers/gis_raster_reader.h"

#include <cwctype>
#include <utility>

#include "geo_path.h"

namespace korvath_map {

namespace {

bool HasDataFileExtension(const Geo_string& path) {
  Geo_string extension = Geo_GetExtension(path);
  for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towlower(c));
  return extension == L"rsd";
}

}  // namespace

void Gis_RasterReader::Close() {
  m_index.reset();
  m_header = RasterFileHeader{};
  m_data.Close();
  m_companion.Close();
}

bool Gis_RasterReader::Open(const Geo_string& path) {
  Close();
  if (!HasDataFileExtension(path)) return false;
  // The check above proves that the last three characters are the extension: "map.RSD" keeps
  // "map." and becomes "map.rsx".
  const Geo_string companion = path.substr(0, path.size() - 3) + L"rsx";
  auto index = std::make_unique<RasterTileIndex>();
  RasterFileHeader header;
  if (!m_data.Open(path) || !m_companion.Open(companion) || !ReadRasterHeader(m_data, header) ||
      !index->Load(m_data, header)) {
    Close();
    return false;
  }
  m_header = header;
  m_index = std::move(index);
  return true;
}

bool Gis_RasterReader::GetMosaic(const GRsMbr& request, int32_t width, int32_t height,
                                 RasterMosaic& out) {
  // A closed reader yields an empty grid, which the first test below turns into the ordinary "no
  // picture" answer.
  RasterTileGrid grid =
      m_index ? m_index->Choose(request, RasterTileBudget(width, height)) : RasterTileGrid{};
  if (grid.empty() ||
      !PlanTileMosaic(std::move(grid), m_header.tileSize, m_header.bitsPerPixel, out) ||
      !CutToExtent(GRsMbr::FromEnvelope(m_header.extent), out)) {
    // The planning steps write to `out` directly, so a failure clears it rather than leave a
    // half-made mosaic.
    out = RasterMosaic{};
    return false;
  }
  return true;
}

}  // namespace korvath_map
