#pragma once
// The pen line symbol: paths and polylines drawn with a solid pen, plain
// or along a dash template, and shifted sideways by an offset. Its record
// is described in gis_simple_line_symbol.cpp.

#include "display/draw_tools.h"
#include "display/gis_line_symbol.h"
#include "display/kept_tools.h"

namespace korvath_map {

class Gis_SimpleLineSymbol final
    : public Gis_LineSymbolOf<Gis_SimpleLineSymbol, ITF_SimpleLineSymbol> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_SimpleLineSymbol";
  static constexpr const wchar_t* kNames[] = {
      L"ITF_Obj",        L"ITF_Persist",          L"Gis_Persist",         L"ITF_Symbol",
      L"ITF_LineSymbol", L"ITF_SimpleLineSymbol", L"Gis_SimpleLineSymbol"};
  static constexpr COLORREF kDefaultColour = 0x0AC814;

  struct Body {
    COLORREF colour = 0;
    uint8_t flag = 0;
    double width = 0.0;
    double offset = 0.0;
    Gis_ObjPtr<ITF_LineSimpleTemplate> dashes;
  };

  explicit Gis_SimpleLineSymbol(int32_t id = -1)
      : Gis_LineSymbolOf(id, L"undefined", kDefaultColour) {}

  // A null transformation is taken too: it unbinds the symbol. Bound, the
  // symbol makes its pen for the draws to come.
  int Prepare(HDC dc, ITF_DisplayTrans* trans, int32_t rop2) override {
    Bind(dc, trans, rop2);
    if (Bound()) Pen();
    return 1;
  }

  // A path (its DrawPath result) or a polyline part by part (1, also
  // without parts); nothing else is drawn: 0. Area outlines are the fill
  // symbols' to draw.
  int Draw(Gis_ObjPtr<ITF_Geometry> geometry) override;
  // Reads one record and answers the bytes read. Plain lines are drawn
  // straight from the record; with an offset or a template the record
  // becomes a geometry, of which only the pieces in the visible extent are
  // walked and shifted.
  uint32_t DrawStream(Gis_ObjPtr<ITF_StreamX> stream) override;
  // A record built in memory, drawn solid on the geometry: no template and
  // no offset.
  int DrawRecord(const uint8_t* record) override;

  int SetWidth(const double* mm) override;
  int GetWidth(double* out) override;
  // Null removes the template: the line is drawn solid.
  int SetTemplate(ITF_LineSimpleTemplate* dashes) override {
    m_dashes = dashes;
    return 1;
  }

  void SaveBody(ITF_StreamX* stream, Gis_PersistContext* context);
  bool ReadBody(ITF_StreamX* stream, Gis_PersistContext* context, Body& body);
  void CommitBody(Body&& body);
  void CopyBodyTo(Gis_SimpleLineSymbol& copy) const;

 private:
  // The pen of the bound view, width and colour.
  HPEN Pen();
  // Selects the pen of this call and the bound mode into `tools`.
  void UsePen(DrawTools& tools);
  int DrawPaths(const LinePaths& lines);

  double m_width = 0.3;  // mm
  KeptTools m_tools;     // the pen
};

}  // namespace korvath_map
