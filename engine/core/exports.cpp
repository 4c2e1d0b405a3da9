// The library's plain entry points of this part of the engine. None lets
// an exception out: a failure becomes the documented 0 result.

#include "carto_exports.h"
#include "core/engine_text.h"
#include "core/gis_class_registry.h"
#include "core/object_record.h"

using namespace korvath_map;

int create_obj(const wchar_t* className, ITF_Obj** out) {
  if (!out) return 0;
  try {
    Gis_ObjPtr<ITF_Obj> made;
    CreateObjectByName(className, &made);
    if (!made) return 0;
    *out = made.Detach();
    return 1;
  } catch (...) {
    return 0;
  }
}

uint32_t instantiate(ITF_StreamX* stream, ITF_Obj** out) {
  if (!stream || !out) return 0;
  try {
    Gis_ObjPtr<ITF_Obj> loaded;
    uint32_t consumed = LoadObjectWithFreshContext(stream, &loaded);
    if (loaded) *out = loaded.Detach();
    return consumed;
  } catch (...) {
    return 0;
  }
}

void set_EngineWorkspace(const wchar_t* path) {
  if (!path) return;
  try {
    SetEngineWorkspace(DirectoryPartW(path));
  } catch (...) {
  }
}
