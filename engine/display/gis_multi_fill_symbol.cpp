/*
 * Builds a simple fill by class name and adds it to the composite as a member.
 */
#include "display/gis_multi_fill_symbol.h"

#include "itf_area_text_symbols.h"

namespace korvath_map {

int Gis_MultiFillSymbol::AddSimpleSymbol(COLORREF colour) {
  return AddNew<ITF_SimpleFillSymbol>(L"Gis_SimpleFillSymbol", L"ITF_SimpleFillSymbol",
                                      [&](ITF_SimpleFillSymbol* fill) {
                                        // Set before AddNew adds the fill, because a first
                                        // member's colour is read back into the composite.
                                        fill->SetColor(colour);
                                        fill->SetName(L"简单面");
                                      });
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_MultiFillSymbol)
