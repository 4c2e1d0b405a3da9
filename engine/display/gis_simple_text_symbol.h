#pragma once
// The simple text symbol: a text written at a geometry's label anchor in a
// font sized in millimetres. Its record is described in
// gis_simple_text_symbol.cpp.

#include <string>

#include "display/gis_symbol.h"
#include "itf_area_text_symbols.h"

namespace korvath_map {

class Gis_SimpleTextSymbol final : public Gis_Symbol<Gis_SimpleTextSymbol, ITF_SimpleTextSymbol> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_SimpleTextSymbol";
  static constexpr const wchar_t* kNames[] = {
      L"ITF_Obj",        L"ITF_Persist",          L"Gis_Persist",         L"ITF_Symbol",
      L"ITF_TextSymbol", L"ITF_SimpleTextSymbol", L"Gis_SimpleTextSymbol"};
  static constexpr int32_t kKind = kSymbolText;

  struct Body {
    std::wstring text;
    COLORREF colour = 0;
    uint8_t flag = 0;
    LOGFONTW font{};
    double charWidth = 0;
    double charHeight = 0;
    double spare = 0;
  };

  explicit Gis_SimpleTextSymbol(int32_t id = -1);

  // Writes the symbol's text with its upper left corner at the label
  // anchor (geometry_drawing.h), in the colour and the background mode the
  // context has.
  int Draw(Gis_ObjPtr<ITF_Geometry> geometry) override;
  // Reads a geometry record and the string record after it, and writes
  // that string (not the symbol's own text) for the geometry: the bytes
  // of both. A geometry record of an unknown type answers its 4 bytes and
  // reads no string (its body cannot be passed over); a record or string
  // the stream does not hold whole is refused: 0, the stream where it was.
  uint32_t DrawStream(Gis_ObjPtr<ITF_StreamX> stream) override;
  // A record in memory carries no text: never drawn.
  int DrawRecord(const uint8_t*) override { return 0; }

  int DrawWithRect(Gis_ObjPtr<ITF_Geometry> geometry, RECT* box) override;
  int SetFont(const LOGFONTW* font) override { return Store(font, m_font); }
  int GetFont(LOGFONTW* out) override { return Fetch(m_font, out); }
  int SetCharWidth(const double* mm) override { return Store(mm, m_charWidth); }
  int GetCharWidth(double* out) override { return Fetch(m_charWidth, out); }
  int SetCharHeight(const double* mm) override { return Store(mm, m_charHeight); }
  int GetCharHeight(double* out) override { return Fetch(m_charHeight, out); }
  int SetSpareValue(const double* value) override { return Store(value, m_spare); }
  int GetSpareValue(double* out) override { return Fetch(m_spare, out); }
  int SetText(const wchar_t* text) override;
  const wchar_t* GetText() override { return m_text.c_str(); }

  void SaveBody(ITF_StreamX* stream, Gis_PersistContext* context);
  bool ReadBody(ITF_StreamX* stream, Gis_PersistContext* context, Body& body);
  void CommitBody(Body&& body);
  void CopyBodyTo(Gis_SimpleTextSymbol& copy) const;

 private:
  // Writes `text` for the geometry with the font made for this call.
  int Write(Gis_ObjPtr<ITF_Geometry> geometry, const wchar_t* text, RECT* box);

  std::wstring m_text;
  LOGFONTW m_font;            // a draw asks for its own height, width and weight
  double m_charWidth = 4.0;   // mm
  double m_charHeight = 4.0;  // mm
  double m_spare = 0.0;       // kept, never drawn
};

}  // namespace korvath_map
