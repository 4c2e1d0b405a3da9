#pragma once
// An axis-parallel rectangle as a geometry.

#include "geometry/gis_rect_shape_of.h"
#include "itf_shapes.h"

namespace korvath_map {

class Gis_Envelope final : public Gis_RectShapeOf<Gis_Envelope, ITF_Envelope> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_Envelope";
  static constexpr const wchar_t* kNames[] = GIS_GEOMETRY_NAMES(L"ITF_Envelope", L"Gis_Envelope");

  int32_t GetGeometryType() override { return kGeometryEnvelope; }
  // Measured from the stored sides, whichever way round they are.
  void GetArea(double* out) override;
  void GetPerimeter(double* out) override;
};

}  // namespace korvath_map
