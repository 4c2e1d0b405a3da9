// A stand-in for libcarto_ce.so whose objects count their references.
//
// create_obj makes "Counted" objects and hands out the library's own
// "Kept" object again and again. The layer entries hand out a new layer,
// the library's kept layer for the path "kept", nothing for "none", and
// answer their slot number (0 for "none"). Built once with every entry
// point and once lacking geometry2wkb and load_rasterlayer. When the
// library is freed it appends "engine freed" to <program folder>/exit_order.

#include <cwchar>

#include "carto_exports.h"
#include "counted_objects.h"
#include "exit_order.h"

using namespace korvath_map;

namespace {

struct Library {
  counted::Object* keptObject = new counted::Object;
  counted::Layer* keptLayer = new counted::Layer;

  ~Library() {
    keptObject->Release();
    keptLayer->Release();
    AppendExitOrder("engine freed");
  }
} g_library;

int HandOutLayer(const wchar_t* path, ITF_Layer** out, int result) {
  if (path && std::wcscmp(path, L"none") == 0) return 0;
  if (path && std::wcscmp(path, L"kept") == 0) {
    g_library.keptLayer->AddRef();
    *out = g_library.keptLayer;
  } else {
    *out = new counted::Layer;
  }
  return result;
}

}  // namespace

// Objects of this library alive now, its kept ones included.
extern "C" __attribute__((visibility("default"))) int fake_live_objects() {
  return counted::g_liveObjects;
}

int create_obj(const wchar_t* className, ITF_Obj** out) {
  if (std::wcscmp(className, L"Counted") == 0) {
    *out = new counted::Object;
    return 1;
  }
  if (std::wcscmp(className, L"Kept") == 0) {
    g_library.keptObject->AddRef();
    *out = g_library.keptObject;
    return 1;
  }
  return 0;
}

int create_kellayer(const wchar_t* path, ITF_Layer** out, ITF_Obj*, ITF_Obj*, const wchar_t*,
                    const wchar_t*, int) {
  return HandOutLayer(path, out, 18);
}
int load_kellayer(const wchar_t* path, ITF_Layer** out, int, int) {
  return HandOutLayer(path, out, 19);
}
int load_remotelayer(ITF_Layer** out) { return HandOutLayer(nullptr, out, 23); }

#ifndef FAKE_ENGINE_LACKS_TWO
uint32_t geometry2wkb(ITF_Geometry*, ITF_StreamX*) { return 6; }
int load_rasterlayer(const wchar_t* path, ITF_Layer** out) { return HandOutLayer(path, out, 22); }
#endif

// Resolved by the binding and never called.
uint32_t instantiate(ITF_StreamX*, ITF_Obj**) { return 0; }
void set_EngineWorkspace(const wchar_t*) {}
int create_geometry(int, ITF_Geometry**) { return 0; }
uint32_t geometry2stream(ITF_Geometry*, ITF_StreamX*) { return 0; }
uint32_t stream2geometry(ITF_StreamX*, ITF_Geometry**) { return 0; }
uint32_t wkb2geometry(ITF_StreamX*, ITF_Geometry**) { return 0; }
int create_simpleLineSymbol(double, int, ITF_Symbol**) { return 0; }
int create_pointLineSymbol(ITF_Symbol**) { return 0; }
int create_simpleFillSymbol(int, double, int, ITF_Symbol**) { return 0; }
int create_simpleTextSymbol(double, double, const wchar_t*, int, ITF_Symbol**) { return 0; }
int create_simplePointSymbol(double, int, ITF_Symbol**) { return 0; }
int create_envelopePointSymbol(double, double, int, ITF_Symbol**) { return 0; }
int create_polyPointSymbol(int, double, int, ITF_Symbol**) { return 0; }
int create_multiPointSymbol(ITF_Symbol**) { return 0; }
int create_multiLineSymbol(ITF_Symbol**) { return 0; }
int create_multiFillSymbol(ITF_Symbol**) { return 0; }
