#pragma once
// The symbol library: an ordered list of symbols of any kind, persisted
// as one object and kept in a file of its own. Its record and file are
// described in gis_symbol_lib.cpp.

#include "core/gis_persistent.h"
#include "display/symbol_list.h"
#include "itf_symbol_lib.h"

namespace korvath_map {

class Gis_SymbolLib final : public Gis_Persistent<Gis_SymbolLib, ITF_SymbolLib> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_SymbolLib";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Persist", L"Gis_Persist",
                                              L"ITF_SymbolLib", L"Gis_SymbolLib"};

  Gis_SymbolLib() = default;

  // A library holding a copy of every symbol; a symbol that cannot be
  // copied is left out.
  int Clone(ITF_Obj** out) override;
  uint32_t Save(ITF_StreamX* stream, Gis_PersistContext* context) override;
  // Appends the symbols of the record to those held, all or nothing.
  uint32_t Load(ITF_StreamX* stream, Gis_PersistContext* context) override;

  int AddSymbol(ITF_Symbol* symbol) override;
  int SetSymbolAt(ITF_Symbol* symbol, uint32_t index) override;
  // Refused (0) with *out as it was.
  int GetSymbolAt(ITF_Symbol** out, uint32_t index) override;
  int MoveSymbol(ITF_Symbol* symbol, uint32_t index) override;
  int RemoveSymbolAt(uint32_t index) override { return m_symbols.RemoveAt(index); }
  int RemoveAllSymbols() override;
  uint32_t GetSymbolCount() override { return m_symbols.Count(); }
  int ReservedLibQuery() override { return 0; }
  int ReservedLibQuery2() override { return 0; }
  int SaveToFile(const char* path) override;
  // Replaces the symbols with those of the file; 0, and the library as it
  // was, when the file holds no whole library record.
  int LoadFromFile(const char* path) override;

 private:
  SymbolList<ITF_Symbol> m_symbols;  // position 0 first
};

}  // namespace korvath_map
