/*
 * Prepares a cache drawing in order, checking the target first, then area and scale, then context
 * and frame, so that a layer gets either a filled view or a result to return at once.
 */
#include "layers/gis_picture_layer.h"

#include "geometry/envelope_rect.h"

namespace korvath_map {

std::optional<int32_t> OpenCacheView(ITF_DisplayCache* cache, int32_t cacheId,
                                     const Gis_EnvelopeRect* extent, const LayerScaleRange& range,
                                     CacheView& view) {
  if (!cache || !view.display.QueryFrom(cache, L"Gis_Display") ||
      !view.display->GetDisplayTrans(&view.trans) || !view.trans)
    return kDrawNoTarget;
  if (extent) {
    view.area = *extent;
    EnvelopeNormalize(&view.area);
  } else {
    view.trans->GetVisibleExtent(&view.area);
  }
  view.trans->GetScale(&view.scale);
  if (range.Excludes(view.scale)) return kDrawOutOfScale;
  // Reached only for an accepted scale, so after a refusal the view's context and frame still hold
  // their defaults.
  cache->GetCacheDC(cacheId, &view.dc);
  view.display->GetDeviceFrame(&view.frame);
  return std::nullopt;
}

}  // namespace korvath_map
