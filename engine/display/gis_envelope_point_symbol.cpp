// The rectangle point symbol. Its record is the symbol head
// (gis_symbol.cpp), the point part (gis_point_symbol.cpp) and the
// rectangle's part:
//
//   offset  size   field (from the end of the point part)
//        0     8   f64 width, mm
//        8     8   f64 height, mm

#include "display/gis_envelope_point_symbol.h"

#include "core/gis_class_registry.h"

namespace korvath_map {

void RectShape::Write(ITF_StreamX* stream) const {
  WriteF64(stream, width);
  WriteF64(stream, height);
}

bool RectShape::Read(ITF_StreamX* stream) {
  return ReadF64(stream, width) && ReadF64(stream, height);
}

void Gis_EnvelopePointSymbol::DrawAt(const PointPass& pass, int32_t x, int32_t y) {
  const double halfW = m_placement.scale * m_shape.width / 2;
  const double halfH = m_placement.scale * m_shape.height / 2;
  const PlanePoint corners[4] = {
      {-halfW, -halfH}, {-halfW, halfH}, {halfW, halfH}, {halfW, -halfH}};
  POINT device[5];
  for (int i = 0; i < 4; ++i)
    device[i] = pass.Place(x, y, TurnAndMove(corners[i], m_style, m_placement, 1.0));
  device[4] = device[0];
  if (m_style.filled)
    Polygon(pass.dc, device, 5);
  else
    Polyline(pass.dc, device, 5);
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_EnvelopePointSymbol)
