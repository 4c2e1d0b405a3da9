// Geometries of every kind flattened into their vertices, in stored order,
// and counted; kinds without vertices and no geometry count none.
#include <gtest/gtest.h>

#include "engine_geometry.h"
#include "geometry/geometry_points.h"

namespace {

using namespace satellite_test;
using namespace workspace_test;

Gis_PointXYZ P(double x, double y, double z = 0) { return Gis_PointXYZ{x, y, z}; }

// Asks the object for its ITF_Geometry interface, the form both tested functions take; the table
// checks that the result is set.
Gis_ObjPtr<ITF_Geometry> AsGeometry(ITF_Obj* object) {
  Gis_ObjPtr<ITF_Geometry> geometry;
  geometry.QueryFrom(object, L"ITF_Geometry");
  return geometry;
}

std::vector<double> Xs(const Vertices& vertices) {
  std::vector<double> xs;
  for (const Gis_PointXYZ& v : vertices) xs.push_back(v.x);
  return xs;
}

// The table compares x values only, so each vertex within a case is given its own x.
TEST(GeometryPoints, EveryKindInStoredOrder) {
  auto point = NewObject<ITF_Point>(L"Gis_Point", L"ITF_Point");
  const Gis_PointXYZ one = P(7, 8, 9);
  point->SetCoords(&one);

  auto multi = NewObject<ITF_MultiPoint>(L"Gis_MultiPoint", L"ITF_MultiPoint");
  for (double x : {1.0, 2.0, 3.0}) {
    const Gis_PointXYZ v = P(x, -x);
    multi->AddPoint(&v);
  }

  auto area = NewObject<ITF_Polygon>(L"Gis_Polygon", L"ITF_Polygon");
  // The second ring is shifted by 100, so the x values tell which ring a vertex came from.
  for (double offset : {0.0, 100.0}) {
    auto ring = NewObject<ITF_Ring>(L"Gis_Ring", L"ITF_Ring");
    for (const Gis_PointXYZ& v : {P(offset, 0), P(offset + 10, 0), P(offset + 10, 10)})
      ring->AddPoint(&v, 0);
    area->AddRing(ring.get());
  }
  // Read before the table is built, because the polygon's expected values are taken from this
  // result. Its row therefore checks only that a second call and the count agree; the checks after
  // the loop test the content.
  Vertices ringVertices;
  const int ringCount = GetGeometryPoints(AsGeometry(area.get()).get(), ringVertices);

  const struct {
    const char* kind;
    Gis_ObjPtr<ITF_Geometry> geometry;
    std::vector<double> xs;
  } cases[] = {
      {"point", AsGeometry(point.get()), {7}},
      {"multipoint", AsGeometry(multi.get()), {1, 2, 3}},
      {"polyline", Polyline({{P(1, 0), P(2, 0), P(3, 0)}, {P(4, 0), P(5, 0)}}), {1, 2, 3, 4, 5}},
      {"polygon", AsGeometry(area.get()), Xs(ringVertices)},
      {"empty polyline", Polyline({}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Without this an unset geometry would pass the empty polyline row, since null also counts 0.
    ASSERT_TRUE(c.geometry);
    // The leftover vertex has x -1, which no case expects, so a result appended to old contents
    // would fail.
    Vertices vertices = {P(-1, -1)};  // emptied first
    EXPECT_EQ(GetGeometryPoints(c.geometry.get(), vertices), int(c.xs.size()));
    EXPECT_EQ(Xs(vertices), c.xs);
    EXPECT_EQ(GetGeometryPointCount(c.geometry.get()), int(c.xs.size()));
  }
  // Ring after ring, each as the engine keeps it.
  EXPECT_GE(ringCount, 6);
  // First x 0 and last x 110 show that the unshifted ring comes first and the shifted one last.
  EXPECT_EQ(ringVertices.front().x, 0);
  EXPECT_EQ(ringVertices.back().x, 110);
  // Covers y and z, which the x-only table cannot see.
  Vertices point1;
  GetGeometryPoints(AsGeometry(point.get()).get(), point1);
  EXPECT_EQ(point1.front().y, 8);
  EXPECT_EQ(point1.front().z, 9);
}

TEST(GeometryPoints, NoGeometryAndKindsWithoutVertices) {
  // Starts filled to show that a null geometry still empties the output, not just returns 0.
  Vertices vertices = {P(1, 1)};
  EXPECT_EQ(GetGeometryPointCount(nullptr), 0);
  EXPECT_EQ(GetGeometryPoints(nullptr, vertices), 0);
  EXPECT_TRUE(vertices.empty());
  auto geometry = NewObject<ITF_Geometry>(L"Gis_Envelope", L"ITF_Geometry");
  ASSERT_TRUE(geometry);
  // Confirms the object really is an envelope, so the 0 below comes from its kind and not from a
  // missing geometry.
  ASSERT_EQ(geometry->GetGeometryType(), kGeometryEnvelope);
  EXPECT_EQ(GetGeometryPointCount(geometry.get()), 0);
}

}  // namespace
