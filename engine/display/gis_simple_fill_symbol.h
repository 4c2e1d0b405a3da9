#pragma once
// The simple fill symbol: an outline pen and a solid, hollow or hatched
// interior. Its record is described in gis_simple_fill_symbol.cpp.

#include "display/gis_symbol.h"
#include "display/kept_tools.h"
#include "itf_area_text_symbols.h"

namespace korvath_map {

class Gis_SimpleFillSymbol final : public Gis_Symbol<Gis_SimpleFillSymbol, ITF_SimpleFillSymbol> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_SimpleFillSymbol";
  static constexpr const wchar_t* kNames[] = {
      L"ITF_Obj",        L"ITF_Persist",          L"Gis_Persist",         L"ITF_Symbol",
      L"ITF_FillSymbol", L"ITF_SimpleFillSymbol", L"Gis_SimpleFillSymbol"};
  static constexpr int32_t kKind = kSymbolFill;

  struct Body {
    COLORREF colour = 0;
    int32_t fillStyle = 0;
    int32_t hatch = 0;
    COLORREF outlineColour = 0;
    double outlineWidth = 0;
    uint8_t flag = 0;
  };

  explicit Gis_SimpleFillSymbol(int32_t id = -1);

  // Bound, the symbol makes its outline pen and solid brush for the draws
  // to come.
  int Prepare(HDC dc, ITF_DisplayTrans* trans, int32_t rop2) override;

  // Areas filled and outlined, lines drawn with the outline pen, points as
  // dots (geometry_drawing.h).
  int Draw(Gis_ObjPtr<ITF_Geometry> geometry) override;
  uint32_t DrawStream(Gis_ObjPtr<ITF_StreamX> stream) override;
  int DrawRecord(const uint8_t* record) override;

  int SetFillStyle(int32_t style) override { return Store(&style, m_fillStyle); }
  int GetFillStyle(int32_t* out) override { return Fetch(m_fillStyle, out); }
  int SetHatchStyle(int32_t hatch) override { return Store(&hatch, m_hatch); }
  int GetHatchStyle(int32_t* out) override { return Fetch(m_hatch, out); }
  int SetOutlineColor(COLORREF colour) override { return Store(&colour, m_outlineColour); }
  int GetOutlineColor(COLORREF* out) override { return Fetch(m_outlineColour, out); }
  int SetOutlineWidth(const double* mm) override { return Store(mm, m_outlineWidth); }
  int GetOutlineWidth(double* out) override { return Fetch(m_outlineWidth, out); }

  void SaveBody(ITF_StreamX* stream, Gis_PersistContext* context);
  bool ReadBody(ITF_StreamX* stream, Gis_PersistContext* context, Body& body);
  void CommitBody(Body&& body);
  void CopyBodyTo(Gis_SimpleFillSymbol& copy) const;

 private:
  // Makes the tools, runs `draw` and gives the context back.
  template <class Drawing>
  auto Paint(Drawing draw);
  // The pen and solid brush of the bound view, widths and colours.
  HPEN OutlinePen();
  HBRUSH InteriorBrush() { return m_tools.SolidBrush(m_colour); }

  int32_t m_fillStyle = kFillSolid;    // a FillStyle; any other value is kept
  int32_t m_hatch = kHatchHorizontal;  // a HatchStyle, used with kFillHatched
  COLORREF m_outlineColour = 0x701919;
  double m_outlineWidth = 0.3;  // mm
  KeptTools m_tools;            // the outline pen and solid brush
};

}  // namespace korvath_map
