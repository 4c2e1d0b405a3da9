#pragma once
// The main program's one table of the map engine's entry points, and the
// wrappers through which the program creates and opens engine objects.
//
// The program does not link libcarto_ce.so: the library is loaded from the
// program folder ("carto_ce.dll") before main and freed as the very last
// step at exit, so OMBRIX_PROGRAM_DIR must be set before the process
// starts. A missing library or entry point leaves its slot empty; every
// wrapper then answers 0 without calling anything.
//
// Engine objects travel in Gis_ObjPtr holders: every wrapper that hands an
// object out leaves exactly one reference with the caller, releasing the
// one the entry point gave.

#include <cstdint>

#include "itf_geometry.h"
#include "itf_layer.h"
#include "itf_obj.h"
#include "itf_streamx.h"

struct EngineBinding {
  // Slot 0 is the library's handle; slots 1 to 24 are its entry points in
  // their fixed order, 20 and 21 (the database layer source) never filled.
  static constexpr int kSlotCount = 25;
  // Loads <program folder>/libcarto_ce.so and resolves its 22 entry points.
  // A library already loaded is freed first, so the table always describes
  // one library.
  static void Load();
  // Frees the library when one is loaded and empties the table, so a
  // second call does nothing.
  static void Unload();
  // Read-only view of a slot; null outside the table.
  static void* Slot(int index);
};

// Slot 1: 1 and the new object in `holder` (its old content released); 0
// and `holder` unchanged when nothing was created.
int CreateEngineObject(const wchar_t* className,
                       korvath_map::Gis_ObjPtr<korvath_map::ITF_Obj>& holder);

// A new object of the class asked for the interface `name`: 1 and the
// interface in `out`, else 0 and `out` empty.
template <class T>
int CreateEngineObjectAs(const wchar_t* className, const wchar_t* name,
                         korvath_map::Gis_ObjPtr<T>& out) {
  korvath_map::Gis_ObjPtr<korvath_map::ITF_Obj> object;
  CreateEngineObject(className, object);
  return out.QueryFrom(object.get(), name);
}

// Slot 6: the bytes of WKB written at the stream's position.
uint32_t EngineGeometryToWkb(korvath_map::Gis_ObjPtr<korvath_map::ITF_Geometry> geometry,
                             korvath_map::Gis_ObjPtr<korvath_map::ITF_StreamX> stream);

// The layer wrappers return the entry's result; `layer` then holds what the
// entry handed out, empty when it handed out nothing.
int EngineCreateKelLayer(const wchar_t* path,
                         korvath_map::Gis_ObjPtr<korvath_map::ITF_Layer>& layer,
                         korvath_map::Gis_ObjPtr<korvath_map::ITF_Obj> columnInfo,
                         korvath_map::Gis_ObjPtr<korvath_map::ITF_Obj> fields,
                         const wchar_t* infoText, const wchar_t* noteText, int kind);
int EngineLoadKelLayer(const wchar_t* path, korvath_map::Gis_ObjPtr<korvath_map::ITF_Layer>& layer,
                       int baseMap, int second);
int EngineLoadRasterLayer(const wchar_t* path,
                          korvath_map::Gis_ObjPtr<korvath_map::ITF_Layer>& layer);
int EngineLoadRemoteLayer(korvath_map::Gis_ObjPtr<korvath_map::ITF_Layer>& layer);
// The database layer source: its slots stay empty, so both answer 0 with
// an empty holder.
int EngineCreateSourceLayer(const wchar_t* host, uint16_t port, const wchar_t* database,
                            const wchar_t* user, const wchar_t* password, const wchar_t* layerName,
                            korvath_map::Gis_ObjPtr<korvath_map::ITF_Layer>& layer,
                            korvath_map::Gis_ObjPtr<korvath_map::ITF_Obj> fields,
                            korvath_map::Gis_ObjPtr<korvath_map::ITF_Obj> columnInfo,
                            const wchar_t* spatialValue, const wchar_t* refPara, int coordType);
int EngineLoadSourceLayer(const wchar_t* host, uint16_t port, const wchar_t* database,
                          const wchar_t* user, const wchar_t* password, const wchar_t* layerName,
                          korvath_map::Gis_ObjPtr<korvath_map::ITF_Layer>& layer, int baseMap,
                          int second);

// The release every holder of an engine interface goes through: 0 for an
// empty holder, else the count the release reported; the holder is empty
// afterwards, so a second call is harmless.
template <class T>
int ReleaseItf(korvath_map::Gis_ObjPtr<T>* holder) {
  if (!*holder) return 0;
  return static_cast<int>(holder->Detach()->Release());
}
