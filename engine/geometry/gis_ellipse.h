#pragma once
// An axis-parallel ellipse given by its bounding rectangle. It is drawn,
// tested and stored by that rectangle; it is not measured (area and
// perimeter are 0).

#include "geometry/gis_rect_shape_of.h"
#include "itf_shapes.h"

namespace korvath_map {

class Gis_Ellipse final : public Gis_RectShapeOf<Gis_Ellipse, ITF_Ellipse> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_Ellipse";
  static constexpr const wchar_t* kNames[] = GIS_GEOMETRY_NAMES(L"ITF_Ellipse", L"Gis_Ellipse");

  int32_t GetGeometryType() override { return kGeometryEllipse; }
  void GetArea(double* out) override { *out = 0; }
  void GetPerimeter(double* out) override { *out = 0; }
};

}  // namespace korvath_map
