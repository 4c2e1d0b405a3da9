#pragma once
// The layer that shows one raster tile pair (gis_raster_reader.h) as a
// background image. It asks its reader for the picture covering the area
// drawn at the resolution of the device window and stretches it into the
// cache a tile at a time. It has no features, no selection and no edits,
// and keeps nothing of its own in a map record: read back, it is a layer
// with no pair open.

#include <string>

#include "core/gis_persistent.h"
#include "itf_raster_layer.h"
#include "layers/gis_picture_layer.h"
#include "layers/gis_raster_reader.h"

namespace korvath_map {

class Gis_RasterLayer final
    : public Gis_Persistent<Gis_RasterLayer, Gis_PictureLayer<ITF_RasterLayer>> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_RasterLayer";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj",   L"ITF_Persist",     L"Gis_Persist",
                                              L"ITF_Layer", L"ITF_RasterLayer", L"Gis_RasterLayer"};

  Gis_RasterLayer() { m_properties.name = kClassName; }

  int32_t DrawToCache(ITF_DisplayCache* cache, int32_t cacheId, const Gis_EnvelopeRect* extent,
                      ITF_TrackCancel* cancel) override;
  int GetExtent(Gis_EnvelopeRect* out) override;
  int32_t GetMapUnits() override { return m_mapUnits; }

  int Open(const wchar_t* path, int mode) override;
  const wchar_t* GetPath() override { return m_path.c_str(); }

 private:
  int32_t m_mapUnits = 1;  // metres until a pair says otherwise
  std::wstring m_path;     // as given to the last open; empty when it was refused
  Gis_EnvelopeRect m_extent{};
  Gis_RasterReader m_reader;
  RasterMosaic m_mosaic;    // the picture last drawn, as its tiles
  RasterTilePixels m_tile;  // the tile last drawn: its buffers serve the next
};

}  // namespace korvath_map
