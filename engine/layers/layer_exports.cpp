// The library's layer entry points: a layer made and opened from its files,
// handed out as ITF_Layer with one reference for the caller, or destroyed
// before the call returns. None lets an exception out.

#include "carto_exports.h"
#include "gis_raster_layer.h"

using namespace korvath_map;

int load_rasterlayer(const wchar_t* path, ITF_Layer** out) {
  if (!out) return 0;
  try {
    Gis_ObjPtr<Gis_RasterLayer> layer(new Gis_RasterLayer());
    if (!layer->Open(path, 1)) return 0;
    *out = layer.Detach();
    return 1;
  } catch (...) {
    return 0;
  }
}
