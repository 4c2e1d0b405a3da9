#pragma once
// A symbol library: an ordered list of symbols of any kind, persisted as one
// object and kept in a file of its own. Slot order is binding (see
// itf_obj.h); the slots continue from ITF_Persist at slot 11. Indexes are
// unsigned.

#include "itf_symbol.h"

namespace korvath_map {

class ITF_SymbolLib : public ITF_Persist {
 public:
  virtual int AddSymbol(ITF_Symbol* symbol) = 0;                    // slot 11
  virtual int SetSymbolAt(ITF_Symbol* symbol, uint32_t index) = 0;  // slot 12
  virtual int GetSymbolAt(ITF_Symbol** out, uint32_t index) = 0;    // slot 13
  virtual int MoveSymbol(ITF_Symbol* symbol, uint32_t index) = 0;   // slot 14
  virtual int RemoveSymbolAt(uint32_t index) = 0;                   // slot 15
  virtual int RemoveAllSymbols() = 0;                               // slot 16
  virtual uint32_t GetSymbolCount() = 0;                            // slot 17
  virtual int ReservedLibQuery() = 0;                               // slot 18: answers 0
  virtual int ReservedLibQuery2() = 0;                              // slot 19: answers 0
  // Paths are ANSI code page text.
  virtual int SaveToFile(const char* path) = 0;    // slot 20
  virtual int LoadFromFile(const char* path) = 0;  // slot 21

 protected:
  ~ITF_SymbolLib() = default;
};

}  // namespace korvath_map
