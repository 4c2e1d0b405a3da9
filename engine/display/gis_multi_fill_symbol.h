#pragma once
// The composite fill symbol: fill symbols painted one over another in
// every area. It imposes nothing but its colour. The record is described
// in gis_multi_symbol.cpp.

#include "display/gis_multi_symbol.h"
#include "itf_multi_symbols.h"

namespace korvath_map {

// Fill symbols have no placement.
struct NoPlacement {
  void Write(ITF_StreamX*) const {}
  bool Read(ITF_StreamX*) { return true; }
  void PushTo(ITF_FillSymbol*) const {}
};

class Gis_MultiFillSymbol final : public Gis_MultiSymbolOf<Gis_MultiFillSymbol, ITF_MultiFillSymbol,
                                                           ITF_FillSymbol, NoPlacement> {
 public:
  static constexpr int32_t kKind = kSymbolFill;
  static constexpr const wchar_t* kClassName = L"Gis_MultiFillSymbol";
  static constexpr const wchar_t* kMemberName = L"ITF_FillSymbol";
  static constexpr const wchar_t* kNames[] = {
      L"ITF_Obj",        L"ITF_Persist",         L"Gis_Persist",        L"ITF_Symbol",
      L"ITF_FillSymbol", L"ITF_MultiFillSymbol", L"Gis_MultiFillSymbol"};
  static constexpr COLORREF kDefaultColour = 0x0AC814;

  explicit Gis_MultiFillSymbol(int32_t id = -1)
      : Gis_MultiSymbolOf(id, L"undefined multifillsymbol", kDefaultColour) {}

  // A new fill of the colour with the simple fill's other defaults, named
  // "简单面".
  int AddSimpleSymbol(COLORREF colour) override;
};

}  // namespace korvath_map
