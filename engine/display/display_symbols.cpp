/*
 * Keeps one symbol per kind, at index kind - 1, and routes geometries to them. The type code of a
 * geometry object, stream or raw record is turned into a kind, and the symbol in that place does
 * the drawing; with no symbol there the draw returns 0. Draw calls carry no device context, so
 * PrepareAll hands it to the symbols beforehand.
 */
#include "display/display_symbols.h"

#include "core/object_record.h"
#include "core/stream_io.h"
#include "display/gis_symbol.h"
#include "itf_area_text_symbols.h"

namespace korvath_map {

namespace {

// The interface each place holds its symbol as, by kind.
constexpr const wchar_t* kKindInterfaces[] = {L"ITF_PointSymbol", L"ITF_LineSymbol",
                                              L"ITF_FillSymbol", L"ITF_TextSymbol"};

}  // namespace

// Never answers kSymbolText, so a geometry's type alone cannot select the text symbol; 0 means no
// kind.
int32_t SymbolKindOfGeometryType(uint32_t type) {
  switch (type) {
    case 1:
    case 2:
      return kSymbolPoint;
    case 3:
    case 5:
      return kSymbolLine;
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
      return kSymbolFill;
    default:
      return 0;
  }
}

ITF_Symbol* Gis_DisplaySymbols::OfKind(int32_t kind) const {
  return IsSymbolKind(kind) ? m_symbols[kind - 1].get() : nullptr;
}

ITF_SimpleTextSymbol* Gis_DisplaySymbols::Text() const {
  Gis_ObjPtr<ITF_SimpleTextSymbol> text;
  text.QueryFrom(m_symbols[kSymbolText - 1].get(), L"ITF_SimpleTextSymbol");
  return text.get();  // the place keeps it alive
}

// The lowest kind whose interface the symbol answers wins, and later kinds are not tried.
int32_t Gis_DisplaySymbols::Take(Gis_ObjPtr<ITF_Symbol> symbol) {
  for (int32_t kind = kSymbolPoint; kind <= kSymbolText; ++kind)
    if (TakeAs(kind, symbol)) return kind;
  return 0;
}

// On failure the place keeps the symbol it had.
int Gis_DisplaySymbols::TakeAs(int32_t kind, Gis_ObjPtr<ITF_Symbol> symbol) {
  if (!IsSymbolKind(kind)) return 0;
  Gis_ObjPtr<ITF_Symbol> asKind;
  if (!asKind.QueryFrom(symbol.get(), kKindInterfaces[kind - 1])) return 0;
  m_symbols[kind - 1] = asKind;
  return 1;
}

void Gis_DisplaySymbols::PrepareAll(HDC dc, ITF_DisplayTrans* trans) const {
  for (const auto& symbol : m_symbols)
    if (symbol) symbol->Prepare(dc, trans, R2_COPYPEN);
}

int Gis_DisplaySymbols::Draw(Gis_ObjPtr<ITF_Geometry> geometry) const {
  if (!geometry) return 0;
  ITF_Symbol* symbol = ForGeometryType(geometry->GetGeometryType());
  return symbol ? symbol->Draw(geometry) : 0;
}

// The symbol reads the record from its start: the type read here to pick
// it is given back first. Only what was read is given back, so a stream
// ending inside the type word stays where it was.
uint32_t Gis_DisplaySymbols::DrawStream(Gis_ObjPtr<ITF_StreamX> stream) const {
  if (!stream) return 0;
  const uint32_t start = stream->GetPosition();
  unsigned char word[4];
  const uint32_t got = stream->ReadRaw(word, 4);
  stream->Seek(start, kSeekBegin);
  // A short read leaves part of word unset, so no type is decoded from it.
  if (got < 4) return 0;
  ITF_Symbol* symbol = ForGeometryType(LoadLE<uint32_t>(word));
  return symbol ? symbol->DrawStream(stream) : 0;
}

// No length is passed: the caller must supply a complete record, at least the four type bytes.
int Gis_DisplaySymbols::DrawBytes(const void* record) const {
  if (!record) return 0;
  ITF_Symbol* symbol = ForGeometryType(LoadLE<uint32_t>(static_cast<const unsigned char*>(record)));
  return symbol ? symbol->DrawRecord(static_cast<const uint8_t*>(record)) : 0;
}

int Gis_DisplaySymbols::DrawText(Gis_ObjPtr<ITF_Geometry> geometry, const wchar_t* text,
                                 RECT* textRect) const {
  ITF_SimpleTextSymbol* symbol = Text();
  // Checked before SetText, so a refused call leaves the held symbol's text as it was.
  if (!geometry || !text || !symbol) return 0;
  symbol->SetText(text);
  return symbol->DrawWithRect(geometry, textRect);
}

uint32_t Gis_DisplaySymbols::Save(ITF_StreamX* stream, Gis_PersistContext* context) const {
  StreamSpan span(stream);
  // Empty places go through WriteMember too, because Read matches members to kinds purely by their
  // order.
  for (const auto& symbol : m_symbols) WriteMember(stream, symbol.get(), context);
  return span.Moved();
}

// A failed load returns false at once: places already read stay replaced, later ones keep their
// old symbols.
bool Gis_DisplaySymbols::Read(ITF_StreamX* stream, Gis_PersistContext* context,
                              Gis_DisplaySymbols& into) {
  for (int32_t kind = kSymbolPoint; kind <= kSymbolText; ++kind) {
    Gis_ObjPtr<ITF_Obj> read;
    if (LoadMemberObject(stream, &read, context) == 0) return false;
    // Cleared first because TakeAs leaves the place alone when the loaded object is of another
    // kind; the old symbol would otherwise survive the load.
    into.m_symbols[kind - 1] = nullptr;
    Gis_ObjPtr<ITF_Symbol> symbol;
    symbol.QueryFrom(read.get(), L"ITF_Symbol");
    into.TakeAs(kind, symbol);
  }
  return true;
}

}  // namespace korvath_map
