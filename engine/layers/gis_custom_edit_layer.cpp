/*
 * Handles what editable layers share: storing the common record and deciding whether a drawing
 * call reaches the derived class. Display calls obtain a cache through the helpers and meet cache
 * calls in DrawChecked, which tests visibility and then scale before DrawContent. Selection
 * drawing tests only the scale. Save and Load must keep the same order, common properties first
 * and the class body after them.
 */
#include "layers/gis_custom_edit_layer.h"

#include "core/stream_io.h"
#include "layers/layer_cache_drawing.h"
#include "layers/layer_scale_range.h"

namespace korvath_map {

uint32_t Gis_CustomEditLayer::Save(ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream) return 0;
  StreamSpan span(stream);
  WriteLayerProperties(stream, m_properties);
  SaveExtra(stream, context);
  // The count comes from how far the stream moved, so it includes whatever SaveExtra wrote.
  return span.Moved();
}

// A record cut short in its common part changes nothing; the bytes it had
// are still consumed.
uint32_t Gis_CustomEditLayer::Load(ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream) return 0;
  StreamSpan span(stream);
  // Read into a local first, so a failed read leaves the layer's own properties untouched.
  LayerProperties properties;
  if (!ReadLayerProperties(stream, properties)) return span.Moved();
  m_properties = properties;
  LoadExtra(stream, context);
  return span.Moved();
}

// Asks the derived class for its range, since this class stores none; both limits start at 0 in
// case it sets neither.
bool Gis_CustomEditLayer::OutsideScaleRange(ITF_DisplayCache* cache) {
  double minScale = 0, maxScale = 0;
  GetScaleRangeImpl(&minScale, &maxScale);
  return korvath_map::OutsideScaleRange(CacheDisplayScale(cache), minScale, maxScale);
}

int32_t Gis_CustomEditLayer::DrawChecked(Gis_ObjPtr<ITF_DisplayCache> cache, int32_t cacheId,
                                         const Gis_EnvelopeRect* extent,
                                         Gis_ObjPtr<ITF_TrackCancel> cancel) {
  if (!m_properties.visible) return kDrawHidden;
  if (OutsideScaleRange(cache.get())) return kDrawOutOfScale;
  return DrawContent(cache, cacheId, extent, cancel);
}

int32_t Gis_CustomEditLayer::DrawToCache(ITF_DisplayCache* cache, int32_t cacheId,
                                         const Gis_EnvelopeRect* extent, ITF_TrackCancel* cancel) {
  if (!cache) return kDrawNoTarget;
  return DrawChecked(cache, cacheId, extent, cancel);
}

int32_t Gis_CustomEditLayer::Draw(ITF_Display* display, const Gis_EnvelopeRect* extent,
                                  ITF_TrackCancel* cancel) {
  if (!display) return kDrawNoTarget;
  // Tested ahead of DrawChecked, which tests it again, so that a hidden layer does not cost a
  // layer cache.
  if (!m_properties.visible) return kDrawHidden;
  return DrawInLayerCache(display, [&](ITF_DisplayCache* cache, int32_t id) {
    return DrawChecked(cache, id, extent, cancel);
  });
}

int32_t Gis_CustomEditLayer::DrawInCache(ITF_Display* display, int32_t cacheId,
                                         const Gis_EnvelopeRect* extent, ITF_TrackCancel* cancel) {
  if (!display) return kDrawNoTarget;
  if (!m_properties.visible) return kDrawHidden;
  return DrawInCacheOrTemporary(display, cacheId, [&](ITF_DisplayCache* cache, int32_t id) {
    return DrawChecked(cache, id, extent, cancel);
  });
}

// The selection of a hidden layer is highlighted too.
int32_t Gis_CustomEditLayer::DrawSelectionToCache(ITF_DisplayCache* cache, int32_t cacheId,
                                                  const Gis_EnvelopeRect* extent,
                                                  ITF_TrackCancel* cancel) {
  if (!cache) return kDrawNoTarget;
  if (OutsideScaleRange(cache)) return kDrawOutOfScale;
  return DrawSelectionContent(cache, cacheId, extent, cancel);
}

}  // namespace korvath_map
