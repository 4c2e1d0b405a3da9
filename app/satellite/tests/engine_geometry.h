#pragma once
// Engine geometries the tests build from vertex lists, made by the real
// engine library.

#include <vector>

#include "itf_polys.h"
#include "workspace_fixture.h"

namespace satellite_test {

using korvath_map::Gis_PointXYZ;
using Vertices = std::vector<Gis_PointXYZ>;

// A polyline with one path per vertex list.
inline workspace_test::Gis_ObjPtr<korvath_map::ITF_Geometry> Polyline(
    const std::vector<Vertices>& paths) {
  using namespace workspace_test;
  auto line = NewObject<ITF_Polyline>(L"Gis_Polyline", L"ITF_Polyline");
  for (const Vertices& vertices : paths) {
    auto path = NewObject<ITF_Path>(L"Gis_Path", L"ITF_Path");
    for (const Gis_PointXYZ& v : vertices) path->AddPoint(&v, 0);
    line->AddPart(path.get());
  }
  Gis_ObjPtr<ITF_Geometry> geometry;
  geometry.QueryFrom(line.get(), L"ITF_Geometry");
  return geometry;
}

}  // namespace satellite_test
