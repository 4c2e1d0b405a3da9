#pragma once
// The four current symbols of a display (and of each of the screen
// display's caches): the one of each kind, and which of them draws a
// geometry type.

#include "core/gis_class_registry.h"
#include "itf_area_text_symbols.h"
#include "itf_display.h"

namespace korvath_map {

inline bool IsSymbolKind(int32_t kind) { return kind >= kSymbolPoint && kind <= kSymbolText; }

// The kind of symbol that draws a geometry type: points and multipoints
// with the point symbol, paths and polylines with the line symbol, rings,
// polygons, envelopes, circles and ellipses with the fill symbol; 0 for a
// type outside 1 to 9.
int32_t SymbolKindOfGeometryType(uint32_t type);

// A symbol a display makes for itself, by class name (the symbol classes
// are separate classes of the library: a display needs nothing of them
// but their interfaces), asked for `itf`, with the id -1 that every symbol
// a display makes carries. Null when the class is not registered.
template <class T>
Gis_ObjPtr<T> NewDisplaySymbol(const wchar_t* className, const wchar_t* itf) {
  Gis_ObjPtr<T> made = CreateObjectAs<T>(className, itf);
  if (made) {
    const int32_t id = -1;
    made->SetId(&id);
  }
  return made;
}

class Gis_DisplaySymbols {
 public:
  // The symbol of a kind (1 to 4), null for another kind or an empty place.
  ITF_Symbol* OfKind(int32_t kind) const;
  ITF_Symbol* ForGeometryType(uint32_t type) const {
    return OfKind(SymbolKindOfGeometryType(type));
  }
  ITF_SimpleTextSymbol* Text() const;

  // Keeps `symbol` in the place of the first kind interface it answers
  // (point, line, fill, text): that kind, or 0 with nothing changed.
  int32_t Take(Gis_ObjPtr<ITF_Symbol> symbol);
  // Keeps `symbol` in the place of `kind` when it answers that kind's
  // interface: 1, else 0 with nothing changed.
  int TakeAs(int32_t kind, Gis_ObjPtr<ITF_Symbol> symbol);

  // Prepares every symbol held (empty places are skipped).
  void PrepareAll(HDC dc, ITF_DisplayTrans* trans) const;

  // Drawing with the symbol of the geometry's kind; 0 for a type outside 1
  // to 9 or an empty place.
  int Draw(Gis_ObjPtr<ITF_Geometry> geometry) const;
  // Reads the record's type and lets the symbol of its kind read the whole
  // record: the bytes it consumed. Fewer than four bytes left: 0 with the
  // stream where it was.
  uint32_t DrawStream(Gis_ObjPtr<ITF_StreamX> stream) const;
  int DrawBytes(const void* record) const;
  // The text symbol writes `text` at the geometry's label anchor.
  int DrawText(Gis_ObjPtr<ITF_Geometry> geometry, const wchar_t* text, RECT* textRect) const;

  // The four as member records (WriteMember, gis_symbol.h), point first.
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) const;
  // Reads four records into `into`: false when the stream ends inside them.
  // A record of the wrong kind leaves that place empty.
  static bool Read(ITF_StreamX* stream, Gis_PersistContext* context, Gis_DisplaySymbols& into);

 private:
  Gis_ObjPtr<ITF_Symbol> m_symbols[4];  // point, line, fill, text
};

}  // namespace korvath_map
