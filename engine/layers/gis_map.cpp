/*
 * Gives callers with plain pointers the smart-pointer lookups of layers and symbols: HandOutFrom
 * supplies a holder for the lookup to fill and passes the result out through the raw pointer.
 */
#include "layers/gis_map.h"

#include "layers/raw_out.h"

namespace korvath_map {

int Gis_Map::GetLayerByNamePtr(ITF_Layer** out, const wchar_t* name) {
  return HandOutFrom(out, [&](Gis_ObjPtr<ITF_Layer>* held) { return GetLayerByName(held, name); });
}

int Gis_Map::GetLayerPtr(ITF_Layer** out, uint32_t index) {
  return HandOutFrom(out, [&](Gis_ObjPtr<ITF_Layer>* held) { return GetLayer(held, index); });
}

int Gis_Map::GetSymbolPtr(int32_t kind, ITF_Symbol** out) {
  return HandOutFrom(out, [&](Gis_ObjPtr<ITF_Symbol>* held) { return GetSymbol(kind, held); });
}

}  // namespace korvath_map
