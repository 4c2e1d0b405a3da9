#pragma once
// The composite line symbol: line symbols drawn one over another along
// every line. Its offset and scale are imposed on every member. The record
// is described in gis_multi_symbol.cpp.

#include "display/gis_multi_symbol.h"
#include "itf_multi_symbols.h"

namespace korvath_map {

// What the composite imposes: each member draws at this offset plus the
// scale times its own.
struct MultiLinePlacement {
  double offset = 0.0;  // mm, sideways from the geometry
  double scale = 1.0;

  void Write(ITF_StreamX* stream) const;
  bool Read(ITF_StreamX* stream);
  void PushTo(ITF_LineSymbol* member) const;
};

class Gis_MultiLineSymbol final : public Gis_MultiSymbolOf<Gis_MultiLineSymbol, ITF_MultiLineSymbol,
                                                           ITF_LineSymbol, MultiLinePlacement> {
 public:
  static constexpr int32_t kKind = kSymbolLine;
  static constexpr const wchar_t* kClassName = L"Gis_MultiLineSymbol";
  static constexpr const wchar_t* kMemberName = L"ITF_LineSymbol";
  static constexpr const wchar_t* kNames[] = {
      L"ITF_Obj",        L"ITF_Persist",         L"Gis_Persist",        L"ITF_Symbol",
      L"ITF_LineSymbol", L"ITF_MultiLineSymbol", L"Gis_MultiLineSymbol"};
  static constexpr COLORREF kDefaultColour = 0x0AC814;

  explicit Gis_MultiLineSymbol(int32_t id = -1)
      : Gis_MultiSymbolOf(id, L"undefined", kDefaultColour) {}

  int SetOffset(const double* mm) override { return StoreAndPush(mm, m_placement.offset); }
  int GetOffset(double* out) override { return Fetch(m_placement.offset, out); }
  // Kept on the composite itself, not handed to the members.
  int SetPlacement(const double* offset, const double* scale) override;

  // A new solid line of the colour and width (mm), named "普通线".
  int AddSimpleSymbol(COLORREF colour, double width) override;
  int SetScale(const double* scale) override { return StoreScale(scale); }
  int GetScale(double* out) override { return Fetch(m_placement.scale, out); }
};

}  // namespace korvath_map
