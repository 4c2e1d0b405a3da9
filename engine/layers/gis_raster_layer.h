#pragma once
// The layer that shows one raster tile pair (gis_raster_reader.h) as a
// background image. It asks its reader for the picture covering the area
// drawn at the resolution of the device window and stretches it into the
// cache. It has no features, no selection and no edits, and keeps nothing
// of its own in a map record: read back, it is a layer with no pair open.

#include <string>

#include "gis_layer_with_properties.h"
#include "gis_layer_with_scale_range.h"
#include "gis_persistent.h"
#include "gis_raster_reader.h"
#include "itf_raster_layer.h"

namespace korvath_map {

class Gis_RasterLayer final
    : public Gis_Persistent<Gis_RasterLayer,
                            Gis_LayerWithScaleRange<Gis_LayerWithProperties<ITF_RasterLayer>>> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_RasterLayer";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj",   L"ITF_Persist",     L"Gis_Persist",
                                              L"ITF_Layer", L"ITF_RasterLayer", L"Gis_RasterLayer"};

  Gis_RasterLayer() { m_properties.name = kClassName; }

  int Clone(ITF_Obj**) override { return 0; }  // layers are not copied
  // Nothing is stored: both answer -1.
  uint32_t Save(ITF_StreamX*, Gis_PersistContext*) override { return kNothingStored; }
  uint32_t Load(ITF_StreamX*, Gis_PersistContext*) override { return kNothingStored; }

  int32_t DrawInCache(ITF_Display*, int32_t, const Gis_EnvelopeRect*, ITF_TrackCancel*) override {
    return -1;  // not supported
  }
  int32_t Draw(ITF_Display* display, const Gis_EnvelopeRect* extent,
               ITF_TrackCancel* cancel) override;
  int32_t DrawToCache(ITF_DisplayCache* cache, int32_t cacheId, const Gis_EnvelopeRect* extent,
                      ITF_TrackCancel* cancel) override;
  int32_t DrawSelectionToCache(ITF_DisplayCache*, int32_t, const Gis_EnvelopeRect*,
                               ITF_TrackCancel*) override {
    return kNothingSelected;
  }
  int GetExtent(Gis_EnvelopeRect* out) override;
  int32_t GetMapUnits() override { return m_mapUnits; }
  int GetScaleFactor(double* out) override;

  void SetSelectable(uint8_t) override {}
  uint8_t IsSelectable() override { return 0; }
  int32_t SelectByEnvelope(const Gis_EnvelopeRect*, int32_t, uint8_t) override { return 0; }
  int32_t SetSelectEnvelope(const Gis_EnvelopeRect*) override { return 0; }
  int32_t SubtractSelectEnvelope(const Gis_EnvelopeRect*, int32_t) override { return 0; }
  int32_t GetSelectionCount() override { return 0; }
  void ClearSelection() override {}

  int Open(const wchar_t* path, int mode) override;
  const wchar_t* GetPath() override { return m_path.c_str(); }

 private:
  static constexpr uint32_t kNothingStored = static_cast<uint32_t>(-1);
  static constexpr int32_t kNothingSelected = 7;

  int32_t m_mapUnits = 1;  // metres until a pair says otherwise
  std::wstring m_path;     // as given to the last open; empty when it was refused
  Gis_EnvelopeRect m_extent{};
  Gis_RasterReader m_reader;
  RasterImage m_image;  // the last picture drawn: its buffer serves the next
};

}  // namespace korvath_map
