#pragma once
// What the layers that show a picture and hold no features share (the
// raster layer, the web tile layer): nothing to copy, store or select,
// drawing through the display's layer cache, and the start of a drawing
// into a cache: the display and its transformation, the area and the scale,
// and the scale range test. `Itf` is the layer's interface.

#include <optional>

#include "layers/gis_layer_with_properties.h"
#include "layers/gis_layer_with_scale_range.h"
#include "layers/layer_cache_drawing.h"

namespace korvath_map {

// The view of one drawing into a cache.
struct CacheView {
  Gis_ObjPtr<ITF_Display> display;
  Gis_ObjPtr<ITF_DisplayTrans> trans;
  Gis_EnvelopeRect area{};  // the area given (normalised), else the visible extent
  double scale = 0;         // the transformation's scale denominator
  HDC dc = nullptr;         // the cache's context
  RECT frame{};             // the display's device frame
};

// Fills the view of a drawing into the cache; a draw result (no target,
// outside the scale range) when it is not to go on.
std::optional<int32_t> OpenCacheView(ITF_DisplayCache* cache, int32_t cacheId,
                                     const Gis_EnvelopeRect* extent, const LayerScaleRange& range,
                                     CacheView& view);

template <class Itf>
class Gis_PictureLayer : public Gis_LayerWithScaleRange<Gis_LayerWithProperties<Itf>> {
 public:
  int Clone(ITF_Obj**) override { return 0; }  // layers are not copied
  // Nothing is stored: both answer -1.
  uint32_t Save(ITF_StreamX*, Gis_PersistContext*) override { return kNothingStored; }
  uint32_t Load(ITF_StreamX*, Gis_PersistContext*) override { return kNothingStored; }

  int32_t DrawInCache(ITF_Display*, int32_t, const Gis_EnvelopeRect*, ITF_TrackCancel*) override {
    return -1;  // not supported
  }
  int32_t Draw(ITF_Display* display, const Gis_EnvelopeRect* extent,
               ITF_TrackCancel* cancel) override {
    if (!this->m_properties.visible) return kDrawHidden;
    if (!display) return kDrawNoTarget;
    return DrawInLayerCache(display, [&](ITF_DisplayCache* cache, int32_t id) {
      return this->DrawToCache(cache, id, extent, cancel);
    });
  }
  int32_t DrawSelectionToCache(ITF_DisplayCache*, int32_t, const Gis_EnvelopeRect*,
                               ITF_TrackCancel*) override {
    return kNothingSelected;
  }
  int GetScaleFactor(double* out) override {
    if (!out) return 0;
    *out = 1.0;
    return 1;
  }

  void SetSelectable(uint8_t) override {}
  uint8_t IsSelectable() override { return 0; }
  int32_t SelectByEnvelope(const Gis_EnvelopeRect*, int32_t, uint8_t) override { return 0; }
  int32_t SetSelectEnvelope(const Gis_EnvelopeRect*) override { return 0; }
  int32_t SubtractSelectEnvelope(const Gis_EnvelopeRect*, int32_t) override { return 0; }
  int32_t GetSelectionCount() override { return 0; }
  void ClearSelection() override {}

 protected:
  Gis_PictureLayer() = default;
  ~Gis_PictureLayer() = default;

 private:
  static constexpr uint32_t kNothingStored = static_cast<uint32_t>(-1);
  static constexpr int32_t kNothingSelected = 7;
};

}  // namespace korvath_map
