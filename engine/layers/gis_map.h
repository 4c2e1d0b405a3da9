#pragma once
// The map part of a map object: the forms of ITF_Map that take plain
// pointers, each refusing a null argument with 0 and forwarding to the
// form that takes smart pointers. It holds no data; the map class does
// the work.

#include "core/gis_object.h"
#include "itf_map.h"

namespace korvath_map {

class Gis_Map : public ITF_Map {
 public:
  using Parts = Gis_Parts<ITF_Map>;

  int AddLayerPtr(ITF_Layer* layer) override { return layer ? AddLayer(layer) : 0; }
  int RemoveLayerPtr(ITF_Layer* layer) override { return layer ? RemoveLayer(layer) : 0; }
  int GetLayerByNamePtr(ITF_Layer** out, const wchar_t* name) override;
  int GetLayerPtr(ITF_Layer** out, uint32_t index) override;
  int MoveLayerPtr(ITF_Layer* layer, uint32_t index) override {
    return layer ? MoveLayer(layer, index) : 0;
  }
  int SetSymbolPtr(ITF_Symbol* symbol) override { return symbol ? SetSymbol(symbol) : 0; }
  int GetSymbolPtr(int32_t kind, ITF_Symbol** out) override;

 protected:
  Gis_Map() = default;
  ~Gis_Map() = default;
};

}  // namespace korvath_map
