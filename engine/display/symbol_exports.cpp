// The library's symbol entry points: a new symbol of a class with id -1,
// given its style values, handed out with one reference for the caller.
// None lets an exception out.

#include "carto_exports.h"
#include "gis_point_line_symbol.h"
#include "gis_simple_line_symbol.h"

using namespace korvath_map;

namespace {

// Makes a Symbol, lets `style` set it up and hands it to *out: 1, or 0
// with *out untouched.
template <class Symbol, class Style>
int HandOutSymbol(ITF_Symbol** out, Style style) {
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
  return HandOutSymbol<Gis_SimpleLineSymbol>(out, [&](Gis_SimpleLineSymbol& symbol) {
    symbol.SetWidth(&width);
    symbol.SetColor(static_cast<COLORREF>(colour));
  });
}

int create_pointLineSymbol(ITF_Symbol** out) {
  return HandOutSymbol<Gis_PointLineSymbol>(out, [](Gis_PointLineSymbol&) {});
}
