/*
 * Asks a display for its cache interface, giving null when the query fails.
 */
#include "layers/layer_cache_drawing.h"

namespace korvath_map {

Gis_ObjPtr<ITF_DisplayCache> CacheOf(ITF_Display* display) {
  Gis_ObjPtr<ITF_DisplayCache> cache;
  cache.QueryFrom(display, L"Gis_DisplayCache");
  return cache;
}

}  // namespace korvath_map
