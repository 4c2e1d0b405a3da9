// The engine's entry-point table: loaded before main, freed last at exit.

#include "engine_binding/engine_binding.h"

#include <algorithm>
#include <tuple>

#include "carto_exports.h"
#include "platform_dll.h"

using namespace korvath_map;

namespace {

// The database layer source has no export; its slots keep the shapes the
// wrappers pass on.
using CreateSourceLayerEntry = int (*)(const wchar_t* host, uint16_t port, const wchar_t* database,
                                       const wchar_t* user, const wchar_t* password,
                                       const wchar_t* layerName, ITF_Layer** out, ITF_Obj* fields,
                                       ITF_Obj* columnInfo, const wchar_t* spatialValue,
                                       const wchar_t* refPara, int coordType);
using LoadSourceLayerEntry = int (*)(const wchar_t* host, uint16_t port, const wchar_t* database,
                                     const wchar_t* user, const wchar_t* password,
                                     const wchar_t* layerName, ITF_Layer** out, int baseMap,
                                     int second);

// Each slot's type, by position, from the engine's own declarations.
using SlotTypes =
    std::tuple<HMODULE, decltype(&create_obj), decltype(&instantiate), decltype(&create_geometry),
               decltype(&geometry2stream), decltype(&stream2geometry), decltype(&geometry2wkb),
               decltype(&wkb2geometry), decltype(&create_simplePointSymbol),
               decltype(&create_envelopePointSymbol), decltype(&create_polyPointSymbol),
               decltype(&create_simpleLineSymbol), decltype(&create_pointLineSymbol),
               decltype(&create_simpleFillSymbol), decltype(&create_simpleTextSymbol),
               decltype(&create_multiPointSymbol), decltype(&create_multiLineSymbol),
               decltype(&create_multiFillSymbol), decltype(&create_kellayer),
               decltype(&load_kellayer), CreateSourceLayerEntry, LoadSourceLayerEntry,
               decltype(&load_rasterlayer), decltype(&load_remotelayer),
               decltype(&set_EngineWorkspace)>;
static_assert(std::tuple_size_v<SlotTypes> == EngineBinding::kSlotCount);

// The export resolved into each slot; none for the handle and the
// database layer source.
constexpr const char* kSlotNames[EngineBinding::kSlotCount] = {
    nullptr,
    "create_obj",
    "instantiate",
    "create_geometry",
    "geometry2stream",
    "stream2geometry",
    "geometry2wkb",
    "wkb2geometry",
    "create_simplePointSymbol",
    "create_envelopePointSymbol",
    "create_polyPointSymbol",
    "create_simpleLineSymbol",
    "create_pointLineSymbol",
    "create_simpleFillSymbol",
    "create_simpleTextSymbol",
    "create_multiPointSymbol",
    "create_multiLineSymbol",
    "create_multiFillSymbol",
    "create_kellayer",
    "load_kellayer",
    nullptr,
    nullptr,
    "load_rasterlayer",
    "load_remotelayer",
    "set_EngineWorkspace",
};

constexpr int kModuleSlot = 0;
constexpr int kCreateObjSlot = 1;
constexpr int kGeometryToWkbSlot = 6;
constexpr int kCreateKelLayerSlot = 18;
constexpr int kLoadKelLayerSlot = 19;
constexpr int kCreateSourceLayerSlot = 20;
constexpr int kLoadSourceLayerSlot = 21;
constexpr int kLoadRasterLayerSlot = 22;
constexpr int kLoadRemoteLayerSlot = 23;

// Zero before any code runs, so the table is empty also for code that runs
// before the load.
void* g_slots[EngineBinding::kSlotCount];

// Calls the entry in slot `Index`; an empty slot answers 0 and calls nothing.
template <int Index, class... Args>
auto CallSlot(Args... args) {
  const auto entry = reinterpret_cast<std::tuple_element_t<Index, SlotTypes>>(g_slots[Index]);
  return entry ? entry(args...) : decltype(entry(args...)){};
}

// The holder update: the caller's holder takes what the entry handed out
// (unless it holds that object already), then the entry's own reference
// is released, so the caller keeps exactly one.
template <class T>
void TakeHandedOut(Gis_ObjPtr<T>& holder, T* handedOut) {
  Gis_ObjPtr<T> fresh;
  fresh.Adopt(handedOut);
  holder = fresh.get();
}

// Runs `call` with a fresh out-parameter and hands its layer to `layer`;
// answers the entry's result.
template <class Call>
int HandOutLayer(Gis_ObjPtr<ITF_Layer>& layer, Call call) {
  ITF_Layer* out = nullptr;
  const int result = call(&out);
  TakeHandedOut(layer, out);
  return result;
}

// Loads the engine before any other static object of the program is
// constructed and frees it after every other one has been destroyed, so
// no engine object the program keeps in a static outlives the engine's
// code. The first user priority makes that order explicit: objects are
// destroyed in the reverse order of their construction, and function-local
// statics are constructed later still.
struct EngineLifetime {
  EngineLifetime() { EngineBinding::Load(); }
  ~EngineLifetime() { EngineBinding::Unload(); }
};
__attribute__((init_priority(101))) EngineLifetime g_engineLifetime;

}  // namespace

void EngineBinding::Load() {
  Unload();
  const HMODULE module = LoadLibrary(L"carto_ce.dll");
  if (!module) return;
  g_slots[kModuleSlot] = module;
  for (int index = 1; index < kSlotCount; ++index) {
    if (kSlotNames[index]) g_slots[index] = GetProcAddress(module, kSlotNames[index]);
  }
}

void EngineBinding::Unload() {
  if (!g_slots[kModuleSlot]) return;
  FreeLibrary(g_slots[kModuleSlot]);
  std::fill(std::begin(g_slots), std::end(g_slots), nullptr);
}

void* EngineBinding::Slot(int index) {
  return index >= 0 && index < kSlotCount ? g_slots[index] : nullptr;
}

int CreateEngineObject(const wchar_t* className, Gis_ObjPtr<ITF_Obj>& holder) {
  ITF_Obj* created = nullptr;
  CallSlot<kCreateObjSlot>(className, &created);
  if (!created) return 0;
  TakeHandedOut(holder, created);
  return 1;
}

uint32_t EngineGeometryToWkb(Gis_ObjPtr<ITF_Geometry> geometry, Gis_ObjPtr<ITF_StreamX> stream) {
  return CallSlot<kGeometryToWkbSlot>(geometry.get(), stream.get());
}

int EngineCreateKelLayer(const wchar_t* path, Gis_ObjPtr<ITF_Layer>& layer,
                         Gis_ObjPtr<ITF_Obj> columnInfo, Gis_ObjPtr<ITF_Obj> fields,
                         const wchar_t* infoText, const wchar_t* noteText, int kind) {
  return HandOutLayer(layer, [&](ITF_Layer** out) {
    return CallSlot<kCreateKelLayerSlot>(path, out, columnInfo.get(), fields.get(), infoText,
                                         noteText, kind);
  });
}

int EngineLoadKelLayer(const wchar_t* path, Gis_ObjPtr<ITF_Layer>& layer, int baseMap, int second) {
  return HandOutLayer(layer, [&](ITF_Layer** out) {
    return CallSlot<kLoadKelLayerSlot>(path, out, baseMap, second);
  });
}

int EngineLoadRasterLayer(const wchar_t* path, Gis_ObjPtr<ITF_Layer>& layer) {
  return HandOutLayer(layer,
                      [&](ITF_Layer** out) { return CallSlot<kLoadRasterLayerSlot>(path, out); });
}

int EngineLoadRemoteLayer(Gis_ObjPtr<ITF_Layer>& layer) {
  return HandOutLayer(layer, [](ITF_Layer** out) { return CallSlot<kLoadRemoteLayerSlot>(out); });
}

int EngineCreateSourceLayer(const wchar_t* host, uint16_t port, const wchar_t* database,
                            const wchar_t* user, const wchar_t* password, const wchar_t* layerName,
                            Gis_ObjPtr<ITF_Layer>& layer, Gis_ObjPtr<ITF_Obj> fields,
                            Gis_ObjPtr<ITF_Obj> columnInfo, const wchar_t* spatialValue,
                            const wchar_t* refPara, int coordType) {
  return HandOutLayer(layer, [&](ITF_Layer** out) {
    return CallSlot<kCreateSourceLayerSlot>(host, port, database, user, password, layerName, out,
                                            fields.get(), columnInfo.get(), spatialValue, refPara,
                                            coordType);
  });
}

int EngineLoadSourceLayer(const wchar_t* host, uint16_t port, const wchar_t* database,
                          const wchar_t* user, const wchar_t* password, const wchar_t* layerName,
                          Gis_ObjPtr<ITF_Layer>& layer, int baseMap, int second) {
  return HandOutLayer(layer, [&](ITF_Layer** out) {
    return CallSlot<kLoadSourceLayerSlot>(host, port, database, user, password, layerName, out,
                                          baseMap, second);
  });
}
