// The symbol library, its record and its file.
//
// Library record (the body of a "Gis_SymbolLib" object record): the
// members part of symbol_list.h, a u32 count and one object record per
// symbol with the save's context. Each symbol's body is its own record.
//
// Library file (the file form of a stream, stream_file_form.cpp, around
// the library's object record with a fresh context):
//
//   offset  size   field
//        0     4   u32 n, the bytes that follow
//        4     4   u32 object id 1
//        8     4   u32 13, the class name's UTF-16 units
//       12    26   "Gis_SymbolLib" in UTF-16LE, no terminator
//       38 n - 34  the library record; the symbols (and their own members)
//                  take the ids 2, 3, ... in the order they are first written

#include "display/gis_symbol_lib.h"

#include <new>

#include "core/gis_class_registry.h"
#include "core/gis_memory_stream.h"

namespace korvath_map {

int Gis_SymbolLib::Clone(ITF_Obj** out) {
  if (!out) return 0;
  auto* copy = new (std::nothrow) Gis_SymbolLib();
  if (!copy) return 0;
  for (const auto& symbol : m_symbols) {
    if (auto twin = CloneMember<ITF_Symbol>(symbol.get(), L"ITF_Symbol"))
      copy->m_symbols.Append(twin.get());
  }
  return HandOut(copy, out);
}

uint32_t Gis_SymbolLib::Save(ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream) return 0;
  return m_symbols.Save(stream, context);
}

// A record that does not fit is refused with the stream put back; members
// that give no symbol are left out.
uint32_t Gis_SymbolLib::Load(ITF_StreamX* stream, Gis_PersistContext* context) {
  if (!stream) return 0;
  StreamSpan span(stream);
  SymbolList<ITF_Symbol> read;
  if (!SymbolList<ITF_Symbol>::Read(
          stream, context, L"ITF_Symbol", [](ITF_Symbol*) { return true; }, read)) {
    return span.Refuse();
  }
  m_symbols.AppendAll(read);
  return span.Moved();
}

int Gis_SymbolLib::AddSymbol(ITF_Symbol* symbol) {
  if (!symbol) return 0;
  m_symbols.Append(symbol);
  return 1;
}

int Gis_SymbolLib::SetSymbolAt(ITF_Symbol* symbol, uint32_t index) {
  if (!symbol || !m_symbols.Has(index)) return 0;
  m_symbols.Replace(index, symbol);
  return 1;
}

int Gis_SymbolLib::GetSymbolAt(ITF_Symbol** out, uint32_t index) {
  if (!out || !m_symbols.Has(index)) return 0;
  ITF_Symbol* symbol = m_symbols.At(index);
  symbol->AddRef();
  *out = symbol;
  return 1;
}

int Gis_SymbolLib::MoveSymbol(ITF_Symbol* symbol, uint32_t index) {
  return symbol && m_symbols.Move(symbol, index);
}

int Gis_SymbolLib::RemoveAllSymbols() {
  m_symbols.Clear();
  return 1;
}

int Gis_SymbolLib::SaveToFile(const char* path) {
  Gis_ObjPtr<ITF_StreamX> stream(new (std::nothrow) Gis_MemoryStream());
  if (!stream) return 0;
  SaveObject(stream.get());
  return stream->SaveToFile(path);
}

// The library takes the symbols the file gave, as they were loaded, so
// symbols the file shares stay shared and a save writes the file again
// byte for byte.
int Gis_SymbolLib::LoadFromFile(const char* path) {
  Gis_ObjPtr<ITF_StreamX> stream(new (std::nothrow) Gis_MemoryStream());
  if (!stream || !stream->LoadFromFile(path)) return 0;
  Gis_ObjPtr<ITF_Obj> read;
  LoadObjectWithFreshContext(stream, &read);
  Gis_ObjPtr<ITF_SymbolLib> loaded;
  if (!loaded.QueryFrom(read.get(), L"Gis_SymbolLib")) return 0;
  SymbolList<ITF_Symbol> symbols;
  ITF_Symbol* symbol = nullptr;
  for (uint32_t i = 0; loaded->GetSymbolAt(&symbol, i); ++i) {
    symbols.Append(symbol);
    symbol->Release();
  }
  m_symbols = std::move(symbols);
  return 1;
}

}  // namespace korvath_map

GIS_REGISTER_CLASS(Gis_SymbolLib)
