/*
 * Carries the point composite's angle, offset and scale between its record, its setters and its
 * members, and adds ready-made circles. Setters test every pointer before storing anything, so a
 * refused call changes nothing.
 */
#include "display/gis_multi_point_symbol.h"

#include "itf_point_symbols.h"

namespace korvath_map {

void MultiPointPlacement::Write(ITF_StreamX* stream) const {
  WriteF64(stream, angle);
  WriteF64(stream, offset.x);
  WriteF64(stream, offset.y);
  WriteF64(stream, scale);
}

bool MultiPointPlacement::Read(ITF_StreamX* stream) {
  // Must follow the order in Write. A short stream stops the chain and gives false, with the
  // values already read left in this placement; ReadBody fills a separate Body, so the composite
  // keeps its own.
  return ReadF64(stream, angle) && ReadF64(stream, offset.x) && ReadF64(stream, offset.y) &&
         ReadF64(stream, scale);
}

void MultiPointPlacement::PushTo(ITF_PointSymbol* member) const {
  const double origin[2] = {offset.x, offset.y};
  member->SetPlacement(origin, &angle, &scale);
}

int Gis_MultiPointSymbol::DrawRecord(const uint8_t* record) {
  // Tested here because the shared DrawRecord returns 1 without looking at either.
  if (!Bound() || !record) return 0;
  return Gis_MultiSymbolOf::DrawRecord(record);
}

int Gis_MultiPointSymbol::SetOffset(const double* x, const double* y) {
  if (!x || !y) return 0;
  m_placement.offset = {*x, *y};
  PushPlacement();
  return 1;
}

int Gis_MultiPointSymbol::GetOffset(double* x, double* y) {
  if (!x || !y) return 0;
  *x = m_placement.offset.x;
  *y = m_placement.offset.y;
  return 1;
}

int Gis_MultiPointSymbol::SetPlacement(const double* origin, const double* angle,
                                       const double* scale) {
  if (!origin || !angle || !scale) return 0;
  // Follows the field order of MultiPointPlacement, angle first, not the parameter order.
  m_placement = {*angle, {origin[0], origin[1]}, *scale};
  return 1;
}

int Gis_MultiPointSymbol::AddSimpleSymbol(COLORREF colour, double size) {
  return AddNew<ITF_SimplePointSymbol>(L"Gis_SimplePointSymbol", L"ITF_SimplePointSymbol",
                                       [&](ITF_SimplePointSymbol* circle) {
                                         circle->SetColor(colour);
                                         circle->SetSize(&size);
                                       });
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_MultiPointSymbol)
