// The library's symbol entry points: a new symbol of a class with id -1,
// its main style values set through its own setters, handed out as
// ITF_Symbol with one reference for the caller. None lets an exception out.

#include "carto_exports.h"
#include "gis_point_line_symbol.h"
#include "gis_simple_fill_symbol.h"
#include "gis_simple_line_symbol.h"
#include "gis_simple_text_symbol.h"

using namespace korvath_map;

namespace {

// Makes the symbol, lets `style` set its values and hands it out: 1, or 0
// with *out untouched.
template <class Symbol, class Style>
int MakeSymbol(ITF_Symbol** out, Style style) {
  if (!out) return 0;
  try {
    Gis_ObjPtr<Symbol> made(new Symbol(-1));
    style(*made.get());
    *out = made.Detach();
    return 1;
  } catch (...) {
    return 0;
  }
}

}  // namespace

int create_simpleLineSymbol(double width, int colour, ITF_Symbol** out) {
  return MakeSymbol<Gis_SimpleLineSymbol>(out, [&](Gis_SimpleLineSymbol& symbol) {
    symbol.SetWidth(&width);
    symbol.SetColor(static_cast<COLORREF>(colour));
  });
}

int create_pointLineSymbol(ITF_Symbol** out) {
  return MakeSymbol<Gis_PointLineSymbol>(out, [](Gis_PointLineSymbol&) {});
}

int create_simpleFillSymbol(int fillColour, double outlineWidth, int outlineColour,
                            ITF_Symbol** out) {
  return MakeSymbol<Gis_SimpleFillSymbol>(out, [&](Gis_SimpleFillSymbol& fill) {
    fill.SetColor(static_cast<COLORREF>(fillColour));
    fill.SetOutlineWidth(&outlineWidth);
    fill.SetOutlineColor(static_cast<COLORREF>(outlineColour));
  });
}

int create_simpleTextSymbol(double charWidth, double charHeight, const wchar_t* text, int colour,
                            ITF_Symbol** out) {
  return MakeSymbol<Gis_SimpleTextSymbol>(out, [&](Gis_SimpleTextSymbol& label) {
    label.SetCharWidth(&charWidth);
    label.SetCharHeight(&charHeight);
    label.SetText(text);
    label.SetColor(static_cast<COLORREF>(colour));
  });
}
