#pragma once
// An open line of vertices; the part of a polyline.

#include "geometry/gis_vertex_list_of.h"
#include "itf_paths.h"

namespace korvath_map {

class Gis_Path final : public Gis_VertexListOf<Gis_Path, ITF_Path, 2> {
 public:
  static constexpr const wchar_t* kClassName = L"Gis_Path";
  static constexpr const wchar_t* kNames[] = GIS_GEOMETRY_NAMES(L"ITF_Path", L"Gis_Path");

  int32_t GetGeometryType() override { return kGeometryPath; }
  int IntersectsEnvelope(const Gis_EnvelopeRect* envelope, int32_t mode) override;
  int GetLength(double* out) override;
};

}  // namespace korvath_map
