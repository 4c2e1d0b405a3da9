#pragma once
// The composite point symbol: point symbols drawn one over another at
// every point. Its angle, offset and scale are imposed on every member.
// The record is described in gis_multi_symbol.cpp.

#include "display/gis_multi_symbol.h"
#include "geometry/plane_geometry.h"
#include "itf_multi_symbols.h"

namespace korvath_map {

// What the composite imposes: each member's shape is scaled, turned by
// the angle and moved by the offset as the member's placement.
struct MultiPointPlacement {
  double angle = 0.0;       // degrees, counter-clockwise
  PlanePoint offset{0, 0};  // mm
  double scale = 1.0;

  void Write(ITF_StreamX* stream) const;
  bool Read(ITF_StreamX* stream);
  void PushTo(ITF_PointSymbol* member) const;
};

class Gis_MultiPointSymbol final
    : public Gis_MultiSymbolOf<Gis_MultiPointSymbol, ITF_MultiPointSymbol, ITF_PointSymbol,
                               MultiPointPlacement> {
 public:
  static constexpr int32_t kKind = kSymbolPoint;
  static constexpr const wchar_t* kClassName = L"Gis_MultiPointSymbol";
  static constexpr const wchar_t* kMemberName = L"ITF_PointSymbol";
  static constexpr const wchar_t* kNames[] = {
      L"ITF_Obj",         L"ITF_Persist",          L"Gis_Persist",         L"ITF_Symbol",
      L"ITF_PointSymbol", L"ITF_MultiPointSymbol", L"Gis_MultiPointSymbol"};
  static constexpr COLORREF kDefaultColour = 0xC80000;

  explicit Gis_MultiPointSymbol(int32_t id = -1)
      : Gis_MultiSymbolOf(id, L"undefined", kDefaultColour) {}

  // Unlike the line and fill composites, refused while unbound or for a
  // null record.
  int DrawRecord(const uint8_t* record) override;

  int SetAngle(const double* degrees) override { return StoreAndPush(degrees, m_placement.angle); }
  int GetAngle(double* out) override { return Fetch(m_placement.angle, out); }
  int SetOffset(const double* x, const double* y) override;
  int GetOffset(double* x, double* y) override;
  // Kept on the composite itself, not handed to the members.
  int SetPlacement(const double* origin, const double* angle, const double* scale) override;

  // A new circle of the colour and size (mm).
  int AddSimpleSymbol(COLORREF colour, double size) override;
  int SetScale(const double* scale) override { return StoreScale(scale); }
  int GetScale(double* out) override { return Fetch(m_placement.scale, out); }
};

}  // namespace korvath_map
