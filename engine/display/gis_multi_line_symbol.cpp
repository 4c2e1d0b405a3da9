/*
 * Carries the line composite's offset and scale to and from its record and down to its members,
 * and adds ready-made simple lines.
 */
#include "display/gis_multi_line_symbol.h"

#include "itf_line_symbols.h"

namespace korvath_map {

void MultiLinePlacement::Write(ITF_StreamX* stream) const {
  WriteF64(stream, offset);
  WriteF64(stream, scale);
}

bool MultiLinePlacement::Read(ITF_StreamX* stream) {
  return ReadF64(stream, offset) && ReadF64(stream, scale);
}

void MultiLinePlacement::PushTo(ITF_LineSymbol* member) const {
  member->SetPlacement(&offset, &scale);
}

int Gis_MultiLineSymbol::SetPlacement(const double* offset, const double* scale) {
  if (!offset || !scale) return 0;
  // Members keep their former placement until the next push, which sends both values: after
  // SetPlacement(2, 3), SetOffset(5) hands every member offset 5 and scale 3.
  m_placement = {*offset, *scale};
  return 1;
}

int Gis_MultiLineSymbol::AddSimpleSymbol(COLORREF colour, double width) {
  return AddNew<ITF_SimpleLineSymbol>(L"Gis_SimpleLineSymbol", L"ITF_SimpleLineSymbol",
                                      [&](ITF_SimpleLineSymbol* line) {
                                        line->SetColor(colour);
                                        line->SetWidth(&width);
                                        line->SetName(L"普通线");
                                      });
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_MultiLineSymbol)
