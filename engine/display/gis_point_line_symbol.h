#pragma once
// The point line symbol: no line of its own, but a point symbol placed
// along the geometry wherever its dash template is drawn, one point per
// template unit. Its record is described in gis_point_line_symbol.cpp.

#include "display/gis_line_symbol.h"

namespace korvath_map {

class Gis_PointLineSymbol final
    : public Gis_LineSymbolOf<Gis_PointLineSymbol, ITF_PointLineSymbol> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_PointLineSymbol";
  static constexpr const wchar_t* kNames[] = {
      L"ITF_Obj",        L"ITF_Persist",         L"Gis_Persist",        L"ITF_Symbol",
      L"ITF_LineSymbol", L"ITF_PointLineSymbol", L"Gis_PointLineSymbol"};

  struct Body {
    uint8_t flag = 0;
    double offset = 0.0;
    Gis_ObjPtr<ITF_PointSymbol> point;
    Gis_ObjPtr<ITF_LineSimpleTemplate> dashes;
  };

  // With a new circle point symbol (id -1) and the template 1, 1 of 1 mm
  // units starting with a drawn interval: a point every 2 mm.
  explicit Gis_PointLineSymbol(int32_t id = -1);

  // A path of 2 vertices or more (1) or a polyline part by part (the last
  // part's result; 0 without parts); nothing without a point symbol or a
  // template, nor for other geometries: 0.
  int Draw(Gis_ObjPtr<ITF_Geometry> geometry) override;
  uint32_t DrawStream(Gis_ObjPtr<ITF_StreamX> stream) override;
  // Records in memory are not placed along: 0.
  int DrawRecord(const uint8_t*) override { return 0; }

  // The colour is the point symbol's: 0 without one.
  int SetColor(COLORREF colour) override { return m_point ? m_point->SetColor(colour) : 0; }
  int GetColor(COLORREF* out) override { return m_point ? m_point->GetColor(out) : 0; }
  // Also imposes the scale on the point symbol.
  int SetPlacement(const double* offset, const double* scale) override;

  // Null is refused: the symbol keeps what it has.
  int SetPointSymbol(ITF_PointSymbol* point) override;
  int GetPointSymbol(ITF_PointSymbol** out) override;
  int SetTemplate(ITF_LineSimpleTemplate* dashes) override;

  void SaveBody(ITF_StreamX* stream, Gis_PersistContext* context);
  bool ReadBody(ITF_StreamX* stream, Gis_PersistContext* context, Body& body);
  void CommitBody(Body&& body);
  void CopyBodyTo(Gis_PointLineSymbol& copy) const;

 private:
  // Takes `point` (may be null) and imposes the placement scale on it.
  void TakePoint(Gis_ObjPtr<ITF_PointSymbol> point);
  // The point symbol is placed with origin (0, 0), angle 0 and the
  // placement scale.
  void ImposePlacement();
  int32_t PlaceAlong(ITF_Path* path, double offsetMm);

  Gis_ObjPtr<ITF_PointSymbol> m_point;  // shared with other holders; a load may leave none
};

}  // namespace korvath_map
