// The library's layer entry points: a layer made and opened from its files,
// handed out as ITF_Layer with one reference for the caller, or destroyed
// before the call returns. None lets an exception out.

#include "carto_exports.h"
#include "layers/gis_kel_layer.h"
#include "layers/gis_raster_layer.h"
#include "layers/gis_remote_layer.h"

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

// A layer whose worker threads cannot start is not made.
int load_remotelayer(ITF_Layer** out) {
  if (!out) return 0;
  try {
    Gis_ObjPtr<Gis_RemoteLayer> layer(new Gis_RemoteLayer());
    *out = layer.Detach();
    return 1;
  } catch (...) {
    return 0;
  }
}

namespace {

// A layer that is not open is destroyed with its last reference.
int HandOutOpen(const Gis_ObjPtr<Gis_KelLayer>& layer, ITF_Layer** out) {
  if (!layer->IsOpen()) return 0;
  Gis_ObjPtr<ITF_Layer> asked;
  asked.QueryFrom(layer.get(), L"ITF_Layer");
  *out = asked.Detach();
  return 1;
}

}  // namespace

int create_kellayer(const wchar_t* path, ITF_Layer** out, ITF_Obj* columnInfo, ITF_Obj* schema,
                    const wchar_t* infoText, const wchar_t* noteText, int kind) {
  if (!out || !path) return 0;
  try {
    Gis_ObjPtr<ITF_ColumnInfo> info;
    Gis_ObjPtr<ITF_Fields> fields;
    Gis_ObjPtr<ITF_Obj> asked;
    if (!asked.QueryFrom(columnInfo, L"Gis_ColumnInfo") ||
        !info.QueryFrom(columnInfo, L"ITF_ColumnInfo") || !asked.QueryFrom(schema, L"Gis_Fields") ||
        !fields.QueryFrom(schema, L"ITF_Fields"))
      return 0;
    Gis_ObjPtr<Gis_KelLayer> layer(new Gis_KelLayer());
    layer->Create(path, info.get(), fields.get(), infoText ? infoText : L"",
                  noteText ? noteText : L"", kind);
    return HandOutOpen(layer, out);
  } catch (...) {
    return 0;
  }
}

int load_kellayer(const wchar_t* path, ITF_Layer** out, int editsRefused, int) {
  if (!out || !path) return 0;
  try {
    Gis_ObjPtr<Gis_KelLayer> layer(new Gis_KelLayer());
    layer->Open(path, editsRefused != 0);
    return HandOutOpen(layer, out);
  } catch (...) {
    return 0;
  }
}
