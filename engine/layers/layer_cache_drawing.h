#pragma once
// How a layer gets a cache to draw into, shared by every layer class. The
// draw step is handed (cache, cache id) and answers a draw result, which
// these pass on; the cache is committed to the base image whatever it was.

#include "itf_layer.h"

namespace korvath_map {

// The display's cache part; null when the display has none.
Gis_ObjPtr<ITF_DisplayCache> CacheOf(ITF_Display* display);

// The display's layer cache: erased, filled with the base image as drawn
// so far, drawn into and committed. 9 when the display has no cache part.
template <class DrawStep>
int32_t DrawInLayerCache(ITF_Display* display, DrawStep draw) {
  Gis_ObjPtr<ITF_DisplayCache> cache = CacheOf(display);
  if (!cache) return kDrawNoTarget;
  const int32_t id = display->GetCacheId();
  cache->EraseCacheEnvelope(id, nullptr);
  cache->CopyBaseToCacheShifted(id, 0, 0);
  const int32_t result = draw(cache.get(), id);
  cache->CommitCache(id);
  return result;
}

// A cache made for one drawing with the given back colour, filled with the
// base image, drawn into, committed and removed.
template <class DrawStep>
int32_t DrawInTemporaryCache(ITF_DisplayCache* cache, COLORREF back, DrawStep draw) {
  constexpr DWORD kPlainCopy = 0xCC0020;
  const int32_t id = cache->CreateCache(back, 255, 0, kPlainCopy);
  cache->CopyBaseToCacheShifted(id, 0, 0);
  const int32_t result = draw(cache, id);
  cache->CommitCache(id);
  cache->RemoveCache(id);
  return result;
}

// Into the display's cache `cacheId` as it stands, nothing committed; or,
// for an id below 0, into a temporary cache of the display's back colour.
// 9 when the display has no cache part.
template <class DrawStep>
int32_t DrawInCacheOrTemporary(ITF_Display* display, int32_t cacheId, DrawStep draw) {
  Gis_ObjPtr<ITF_DisplayCache> cache = CacheOf(display);
  if (!cache) return kDrawNoTarget;
  if (cacheId >= 0) return draw(cache.get(), cacheId);
  return DrawInTemporaryCache(cache.get(), display->GetBackColor(), draw);
}

}  // namespace korvath_map
