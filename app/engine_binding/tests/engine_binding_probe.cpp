// A program that links the engine binding as the main program does, so the
// engine is loaded from OMBRIX_PROGRAM_DIR before main and freed at exit.
//
// "report": prints which slots are filled, then one line per wrapper: its
//   result and what became of the object the caller's holder held before
//   ("kept", "replaced" or "emptied").
// "exit": keeps an engine object in a static holder until exit.
// "unload": the same, but frees the engine in main, twice.
// Its static holder, released at exit, appends "program statics gone" to
// the exit order file.

#include <cstdio>
#include <string>

#include "counted_objects.h"
#include "engine_binding/engine_binding.h"
#include "exit_order.h"

using korvath_map::Gis_ObjPtr;
using korvath_map::ITF_Layer;
using korvath_map::ITF_Obj;

namespace {

struct StaticHolder {
  Gis_ObjPtr<ITF_Obj> object;
  ~StaticHolder() {
    object = nullptr;
    AppendExitOrder("program statics gone");
  }
} g_staticHolder;

template <class T>
const char* Fate(const Gis_ObjPtr<T>& holder, T* before) {
  if (holder.get() == before) return "kept";
  return holder ? "replaced" : "emptied";
}

template <class Call>
void ReportLayer(const char* name, Call call) {
  // Filled with an object of the probe's own, so what the wrapper does to
  // the caller's old object shows.
  Gis_ObjPtr<ITF_Layer> layer;
  layer.Adopt(new counted::Layer);
  ITF_Layer* before = layer.get();
  const int result = call(layer);
  std::printf("%s %d %s\n", name, result, Fate(layer, before));
}

void Report() {
  std::string slots;
  for (int index = 0; index < EngineBinding::kSlotCount; ++index)
    slots += EngineBinding::Slot(index) ? '1' : '0';
  std::printf("slots %s\n", slots.c_str());

  Gis_ObjPtr<ITF_Obj> object;
  object.Adopt(new counted::Object);
  ITF_Obj* before = object.get();
  const int created = CreateEngineObject(L"Counted", object);
  std::printf("CreateEngineObject %d %s\n", created, Fate(object, before));
  std::printf("EngineGeometryToWkb %u\n", EngineGeometryToWkb(nullptr, nullptr));

  using Holder = Gis_ObjPtr<ITF_Layer>;
  ReportLayer("EngineCreateKelLayer", [](Holder& layer) {
    return EngineCreateKelLayer(L"a", layer, nullptr, nullptr, L"", L"", 0);
  });
  ReportLayer("EngineLoadKelLayer",
              [](Holder& layer) { return EngineLoadKelLayer(L"a", layer, 0, 1); });
  ReportLayer("EngineLoadRasterLayer",
              [](Holder& layer) { return EngineLoadRasterLayer(L"a.rsd", layer); });
  ReportLayer("EngineLoadRemoteLayer", [](Holder& layer) { return EngineLoadRemoteLayer(layer); });
  ReportLayer("EngineCreateSourceLayer", [](Holder& layer) {
    return EngineCreateSourceLayer(L"h", 1, L"d", L"u", L"p", L"n", layer, nullptr, nullptr, L"",
                                   L"", 0);
  });
  ReportLayer("EngineLoadSourceLayer", [](Holder& layer) {
    return EngineLoadSourceLayer(L"h", 1, L"d", L"u", L"p", L"n", layer, 0, 1);
  });
}

}  // namespace

int main(int argc, char** argv) {
  const std::string action = argc > 1 ? argv[1] : "";
  if (action == "report") {
    Report();
    return 0;
  }
  CreateEngineObject(L"Counted", g_staticHolder.object);
  if (action == "unload") {
    g_staticHolder.object = nullptr;
    EngineBinding::Unload();
    EngineBinding::Unload();
  }
  return 0;
}
