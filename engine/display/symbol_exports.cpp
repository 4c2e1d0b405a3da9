// The library's symbol entry points: a new symbol of a class with id -1,
// its main style values set through its own setters, handed out as
// ITF_Symbol with one reference for the caller. None lets an exception out.

#include "carto_exports.h"
#include "display/gis_envelope_point_symbol.h"
#include "display/gis_multi_fill_symbol.h"
#include "display/gis_multi_line_symbol.h"
#include "display/gis_multi_point_symbol.h"
#include "display/gis_point_line_symbol.h"
#include "display/gis_poly_point_symbol.h"
#include "display/gis_simple_fill_symbol.h"
#include "display/gis_simple_line_symbol.h"
#include "display/gis_simple_point_symbol.h"
#include "display/gis_simple_text_symbol.h"

using namespace korvath_map;

namespace {

// Makes a Symbol, lets `style` set it up and hands it to *out: 1, or 0
// with *out untouched. Made as its factory makes it (id -1): the
// rectangle's and the polygon shape's first constructor argument is their
// filled flag, not the id.
template <class Symbol, class Style>
int HandOutSymbol(ITF_Symbol** out, Style style) {
  if (!out) return 0;
  try {
    Gis_ObjPtr<Symbol> made(new Symbol());
    style(*made.get());
    *out = made.Detach();
    return 1;
  } catch (...) {
    return 0;
  }
}

}  // namespace

int create_simplePointSymbol(double size, int colour, ITF_Symbol** out) {
  return HandOutSymbol<Gis_SimplePointSymbol>(out, [&](Gis_SimplePointSymbol& symbol) {
    symbol.SetSize(&size);
    symbol.SetColor(static_cast<COLORREF>(colour));
  });
}

int create_envelopePointSymbol(double width, double height, int colour, ITF_Symbol** out) {
  return HandOutSymbol<Gis_EnvelopePointSymbol>(out, [&](Gis_EnvelopePointSymbol& symbol) {
    symbol.SetWidth(&width);
    symbol.SetHeight(&height);
    symbol.SetColor(static_cast<COLORREF>(colour));
  });
}

// The flag reaches the symbol as the byte its setter takes.
int create_polyPointSymbol(int filled, double outlineWidth, int colour, ITF_Symbol** out) {
  return HandOutSymbol<Gis_PolyPointSymbol>(out, [&](Gis_PolyPointSymbol& symbol) {
    symbol.SetFilled(static_cast<uint8_t>(filled));
    symbol.SetOutlineWidth(&outlineWidth);
    symbol.SetColor(static_cast<COLORREF>(colour));
  });
}

int create_multiPointSymbol(ITF_Symbol** out) {
  return HandOutSymbol<Gis_MultiPointSymbol>(out, [](Gis_MultiPointSymbol&) {});
}

int create_multiLineSymbol(ITF_Symbol** out) {
  return HandOutSymbol<Gis_MultiLineSymbol>(out, [](Gis_MultiLineSymbol&) {});
}

int create_multiFillSymbol(ITF_Symbol** out) {
  return HandOutSymbol<Gis_MultiFillSymbol>(out, [](Gis_MultiFillSymbol&) {});
}

int create_simpleLineSymbol(double width, int colour, ITF_Symbol** out) {
  return HandOutSymbol<Gis_SimpleLineSymbol>(out, [&](Gis_SimpleLineSymbol& symbol) {
    symbol.SetWidth(&width);
    symbol.SetColor(static_cast<COLORREF>(colour));
  });
}

int create_pointLineSymbol(ITF_Symbol** out) {
  return HandOutSymbol<Gis_PointLineSymbol>(out, [](Gis_PointLineSymbol&) {});
}

int create_simpleFillSymbol(int fillColour, double outlineWidth, int outlineColour,
                            ITF_Symbol** out) {
  return HandOutSymbol<Gis_SimpleFillSymbol>(out, [&](Gis_SimpleFillSymbol& fill) {
    fill.SetColor(static_cast<COLORREF>(fillColour));
    fill.SetOutlineWidth(&outlineWidth);
    fill.SetOutlineColor(static_cast<COLORREF>(outlineColour));
  });
}

int create_simpleTextSymbol(double charWidth, double charHeight, const wchar_t* text, int colour,
                            ITF_Symbol** out) {
  return HandOutSymbol<Gis_SimpleTextSymbol>(out, [&](Gis_SimpleTextSymbol& label) {
    label.SetCharWidth(&charWidth);
    label.SetCharHeight(&charHeight);
    label.SetText(text);
    label.SetColor(static_cast<COLORREF>(colour));
  });
}
