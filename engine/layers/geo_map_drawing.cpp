// The map's drawing passes and its cancel object. A pass draws the layers
// from the last entry to the first, so index 0 ends on top; each layer
// draws into a cache of the display and commits it onto the base image.
// Only a cancelled layer (2) stops a pass; any other result goes by. The
// pass neither starts nor presents a drawing: Draw presents.

#include <gdi/input_probe.h>

#include "layers/gis_geo_map.h"
#include "layers/layer_cache_drawing.h"

namespace korvath_map {

ITF_TrackCancel* Gis_GeoMap::CancelFor(const Gis_ObjPtr<ITF_TrackCancel>& given) const {
  return given ? given.get() : m_cancel.get();
}

int32_t Gis_GeoMap::DrawLayers(Gis_ObjPtr<ITF_Display> display, const Gis_EnvelopeRect* extent,
                               Gis_ObjPtr<ITF_TrackCancel> cancel) {
  if (!m_attached) return kDrawUnable;
  ITF_Display* target = display ? display.get() : m_display.get();
  ITF_TrackCancel* stop = CancelFor(cancel);
  // A copy: a layer that changes the list (it must not) cannot break the pass.
  const Layers layers = m_layers;
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
    if ((*layer)->Draw(target, extent, stop) == kDrawCancelled) return kDrawCancelled;
  return kDrawn;
}

// The cache is handed on as it is, null too (each layer then reports 9).
int32_t Gis_GeoMap::DrawSelectionToCache(Gis_ObjPtr<ITF_DisplayCache> cache, int32_t cacheId,
                                         const Gis_EnvelopeRect* extent,
                                         Gis_ObjPtr<ITF_TrackCancel> cancel) {
  if (!m_attached) return kDrawUnable;
  ITF_TrackCancel* stop = CancelFor(cancel);
  const Layers layers = m_layers;
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
    if ((*layer)->DrawSelectionToCache(cache.get(), cacheId, extent, stop) == kDrawCancelled)
      return kDrawCancelled;
  return kDrawn;
}

// Into the overlay cache, which the display lays over the base image: the
// selection is redrawn without drawing the layers again.
int32_t Gis_GeoMap::DrawSelection(const Gis_EnvelopeRect* extent,
                                  Gis_ObjPtr<ITF_TrackCancel> cancel) {
  return DrawSelectionToCache(CacheOf(m_display.get()), m_display->GetOverlayCacheId(), extent,
                              cancel);
}

int Gis_GeoMap::SetSymbol(Gis_ObjPtr<ITF_Symbol> symbol) {
  Gis_ObjPtr<ITF_DisplayCache> cache = CacheOf(m_display.get());
  return cache ? cache->SetCacheSymbol(m_display->GetOverlayCacheId(), symbol) : 0;
}

int Gis_GeoMap::GetSymbol(int32_t kind, Gis_ObjPtr<ITF_Symbol>* out) {
  Gis_ObjPtr<ITF_DisplayCache> cache = CacheOf(m_display.get());
  return cache && out ? cache->GetCacheSymbol(m_display->GetOverlayCacheId(), kind, out) : 0;
}

int Gis_GeoMap::Gis_MapCancel::Cancelled(uint8_t) { return IsInputPending() ? 1 : 0; }

// What the layer has drawn so far goes onto the base image and, at once,
// onto the window.
void Gis_GeoMap::Gis_MapCancel::Progress(int32_t cacheId, uint8_t push) {
  if (!push || !m_map) return;
  if (Gis_ObjPtr<ITF_DisplayCache> cache = CacheOf(m_map->m_display.get())) {
    cache->CommitCache(cacheId);
    cache->DrawCacheToScreen(cacheId);
  }
}

}  // namespace korvath_map
