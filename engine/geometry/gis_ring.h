#pragma once
// The closed boundary of an area; the ring of a polygon. Rings built by
// the main program repeat their first vertex at the end; the area and
// perimeter count the closing edge either way.

#include "geometry/gis_vertex_list_of.h"
#include "itf_paths.h"

namespace korvath_map {

class Gis_Ring final : public Gis_VertexListOf<Gis_Ring, ITF_Ring, 3> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_Ring";
  static constexpr const wchar_t* kNames[] = GIS_GEOMETRY_NAMES(L"ITF_Ring", L"Gis_Ring");

  int32_t GetGeometryType() override { return kGeometryRing; }
  int IntersectsEnvelope(const Gis_EnvelopeRect* envelope, int32_t mode) override;
  int GetSignedArea(double* out) override;
  int GetPerimeter(double* out) override;
  int IsCounterClockwise() override;
};

}  // namespace korvath_map
