#pragma once
// Composite symbols: one geometry drawn with every member of an ordered
// list, later members over earlier ones. Each composite holds symbols of
// its own kind and passes its colour and placement down to them. Slot
// order is binding (see itf_obj.h). Indexes are unsigned.

#include "itf_symbol.h"

namespace korvath_map {

class ITF_MultiPointSymbol : public ITF_PointSymbol {
 public:
  virtual int AddSymbol(ITF_PointSymbol* symbol) = 0;                    // slot 32
  virtual int AddSimpleSymbol(COLORREF colour, double size) = 0;         // slot 33
  virtual int SetSymbolAt(ITF_PointSymbol* symbol, uint32_t index) = 0;  // slot 34
  virtual int RemoveSymbolAt(uint32_t index) = 0;                        // slot 35
  virtual int GetSymbolAt(ITF_PointSymbol** out, uint32_t index) = 0;    // slot 36
  virtual int MoveSymbol(ITF_PointSymbol* symbol, uint32_t index) = 0;   // slot 37
  virtual uint32_t GetSymbolCount() = 0;                                 // slot 38
  virtual void RemoveAllSymbols() = 0;                                   // slot 39
  virtual int SetScale(const double* scale) = 0;                         // slot 40: below 0 refused
  virtual int GetScale(double* out) = 0;                                 // slot 41

 protected:
  ~ITF_MultiPointSymbol() = default;
};

class ITF_MultiLineSymbol : public ITF_LineSymbol {
 public:
  virtual int AddSymbol(ITF_LineSymbol* symbol) = 0;                    // slot 30
  virtual int AddSimpleSymbol(COLORREF colour, double width) = 0;       // slot 31
  virtual int SetSymbolAt(ITF_LineSymbol* symbol, uint32_t index) = 0;  // slot 32
  virtual int RemoveSymbolAt(uint32_t index) = 0;                       // slot 33
  virtual int GetSymbolAt(ITF_LineSymbol** out, uint32_t index) = 0;    // slot 34
  virtual int MoveSymbol(ITF_LineSymbol* symbol, uint32_t index) = 0;   // slot 35
  virtual uint32_t GetSymbolCount() = 0;                                // slot 36
  virtual void RemoveAllSymbols() = 0;                                  // slot 37
  virtual int SetScale(const double* scale) = 0;                        // slot 38: below 0 refused
  virtual int GetScale(double* out) = 0;                                // slot 39

 protected:
  ~ITF_MultiLineSymbol() = default;
};

class ITF_MultiFillSymbol : public ITF_FillSymbol {
 public:
  virtual int AddSymbol(ITF_FillSymbol* symbol) = 0;                    // slot 27
  virtual int AddSimpleSymbol(COLORREF colour) = 0;                     // slot 28
  virtual int SetSymbolAt(ITF_FillSymbol* symbol, uint32_t index) = 0;  // slot 29
  virtual int RemoveSymbolAt(uint32_t index) = 0;                       // slot 30
  virtual int GetSymbolAt(ITF_FillSymbol** out, uint32_t index) = 0;    // slot 31
  virtual int MoveSymbol(ITF_FillSymbol* symbol, uint32_t index) = 0;   // slot 32
  virtual uint32_t GetSymbolCount() = 0;                                // slot 33
  virtual void RemoveAllSymbols() = 0;                                  // slot 34

 protected:
  ~ITF_MultiFillSymbol() = default;
};

}  // namespace korvath_map
