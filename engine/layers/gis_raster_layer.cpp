/*
 * Shows one raster pair in two stages. Opening hands the path to the reader and copies the extent
 * and the units out of its header. Each drawing then asks the reader for a mosaic that suits the
 * area and the window, and stretches its tiles into the cache one by one. The mosaic and the tile
 * buffers are members, so one drawing reuses what the last one allocated.
 */
#include "layers/gis_raster_layer.h"

#include "core/gis_class_registry.h"
#include "geo_path.h"
#include "layers/raster_image_drawing.h"

namespace korvath_map {

namespace {

constexpr int32_t kCoordinatesInDegrees = 1;
constexpr int32_t kCoordinatesInMetres = 2;
constexpr int32_t kDegreeUnits = 0;
constexpr int32_t kMetreUnits = 1;

}  // namespace

int Gis_RasterLayer::Open(const wchar_t* path, int) {
  if (!path) return 0;
  m_path = path;
  Geo_string folder, name;
  // The layer is named after the file without folder and extension; a path that yields no name is
  // refused before the reader is touched.
  if (!Geo_SplitPath(Geo_RemoveExtension(path), folder, name)) name.clear();
  SetName(name.c_str());
  if (name.empty()) return 0;
  if (!m_reader.Open(m_path)) {
    m_path.clear();
    return 0;
  }
  const RasterFileHeader& header = m_reader.Header();
  m_extent = header.extent;
  // A kind that is neither of the two leaves the units as they were, which is metres on a new
  // layer.
  if (header.coordinateKind == kCoordinatesInDegrees) m_mapUnits = kDegreeUnits;
  if (header.coordinateKind == kCoordinatesInMetres) m_mapUnits = kMetreUnits;
  return 1;
}

int32_t Gis_RasterLayer::DrawToCache(ITF_DisplayCache* cache, int32_t cacheId,
                                     const Gis_EnvelopeRect* extent, ITF_TrackCancel*) {
  if (!m_properties.visible) return kDrawHidden;
  CacheView view;
  if (const auto refused = OpenCacheView(cache, cacheId, extent, m_scaleRange, view))
    return *refused;
  const int32_t width = view.frame.right - view.frame.left;
  const int32_t height = view.frame.bottom - view.frame.top;
  // An area without a picture is no failure: the cache is left as it is and the result is still
  // kDrawn.
  if (!view.dc || !m_reader.GetMosaic(GRsMbr::FromEnvelope(view.area), width, height, m_mosaic))
    return kDrawn;
  // The mosaic need not cover exactly the area asked for, so the target comes from what it does
  // cover.
  const Gis_EnvelopeRect covered = m_mosaic.covered.ToEnvelope();
  RECT target{};
  view.trans->EnvelopeToDeviceRect(&covered, &target);
  // Each tile is drawn while its pixels are still in the processor's
  // cache, before the next one is decoded over them.
  const RasterMosaicStretch stretch(view.dc, width, height, m_mosaic, target);
  for (size_t row = 0; row < m_mosaic.grid.size(); ++row)
    for (size_t column = 0; column < m_mosaic.grid[row].size(); ++column) {
      // Tested before reading, so that a tile that would not show costs no read or decode.
      if (!stretch.Shows(row, column)) continue;
      m_reader.ReadTile(m_mosaic, row, column, m_tile);
      stretch.Draw(m_tile, row, column);
    }
  return kDrawn;
}

int Gis_RasterLayer::GetExtent(Gis_EnvelopeRect* out) {
  if (!out) return 0;
  *out = m_extent;
  return 1;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_RasterLayer)
