#pragma once
// The rectangle point symbol. Its record is described in
// gis_envelope_point_symbol.cpp.

#include "display/gis_point_symbol.h"
#include "itf_point_symbols.h"

namespace korvath_map {

struct RectShape {
  double width = 6.0;   // mm
  double height = 4.0;  // mm

  void Write(ITF_StreamX* stream) const;
  bool Read(ITF_StreamX* stream);
};

class Gis_EnvelopePointSymbol final
    : public Gis_PointSymbolOf<Gis_EnvelopePointSymbol, ITF_EnvelopePointSymbol, RectShape> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_EnvelopePointSymbol";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj",
                                              L"ITF_Persist",
                                              L"Gis_Persist",
                                              L"ITF_Symbol",
                                              L"ITF_PointSymbol",
                                              L"ITF_EnvelopePointSymbol",
                                              L"Gis_EnvelopePointSymbol"};

  explicit Gis_EnvelopePointSymbol(uint8_t filled = 0, int32_t id = -1)
      : Gis_PointSymbolOf(id, filled) {}

  int SetWidth(const double* mm) override { return Store(mm, m_shape.width); }
  int GetWidth(double* out) override { return Fetch(m_shape.width, out); }
  int SetHeight(const double* mm) override { return Store(mm, m_shape.height); }
  int GetHeight(double* out) override { return Fetch(m_shape.height, out); }

  // The rectangle turned by the angle about its middle and moved by the
  // offset, which the placement does not scale; a closed outline of five
  // points, filled or not.
  void DrawAt(const PointPass& pass, int32_t x, int32_t y);
};

}  // namespace korvath_map
