#pragma once
// The circle point symbol. Its record is the symbol head (gis_symbol.cpp)
// and the point part (gis_point_symbol.cpp), 67 bytes with the default
// name.

#include "display/gis_point_symbol.h"
#include "itf_point_symbols.h"

namespace korvath_map {

class Gis_SimplePointSymbol final
    : public Gis_PointSymbolOf<Gis_SimplePointSymbol, ITF_SimplePointSymbol, NoShape> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_SimplePointSymbol";
  static constexpr const wchar_t* kNames[] = {
      L"ITF_Obj",         L"ITF_Persist",           L"Gis_Persist",          L"ITF_Symbol",
      L"ITF_PointSymbol", L"ITF_SimplePointSymbol", L"Gis_SimplePointSymbol"};

  explicit Gis_SimplePointSymbol(int32_t id = -1) : Gis_PointSymbolOf(id, 1) {}

  int SetSize(const double* mm) override { return Store(mm, m_style.size); }
  int GetSize(double* out) override { return Fetch(m_style.size, out); }

  // A circle of the size as diameter (radius 1 pixel at least) around the
  // offset, which the placement scales, turns and moves.
  void DrawAt(const PointPass& pass, int32_t x, int32_t y);
};

}  // namespace korvath_map
