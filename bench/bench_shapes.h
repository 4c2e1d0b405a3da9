#pragma once
// The shapes the layer benchmarks store: a point, or a square of
// kShapeSide map units from (x, y) as a line of its first four corners or
// as a polygon of one closed ring. Kinds are the layers' geometry codes.
// And a layer of one kind filled with them on the benchmarks' grid.

#include <string>

#include "feature_grid.h"
#include "geometry/gis_path.h"
#include "geometry/gis_point.h"
#include "geometry/gis_polygon.h"
#include "geometry/gis_polyline.h"
#include "geometry/gis_ring.h"
#include "itf_geometry.h"
#include "new_kel_layer.h"

namespace ombrix_bench {

enum Kind { kPoints = 1, kLines = 3, kPolygons = 4 };

constexpr double kShapeSide = 24;  // of lines and polygons

inline korvath_map::Gis_ObjPtr<korvath_map::ITF_Geometry> AsGeometry(korvath_map::ITF_Obj* object) {
  korvath_map::Gis_ObjPtr<korvath_map::ITF_Geometry> geometry;
  geometry.QueryFrom(object, L"ITF_Geometry");
  return geometry;
}

inline korvath_map::Gis_ObjPtr<korvath_map::ITF_Geometry> ShapeAt(Kind kind, double x, double y) {
  using namespace korvath_map;
  if (kind == kPoints) {
    Gis_ObjPtr<Gis_Point> point(new Gis_Point());
    const Gis_PointXYZ at{x, y, 0};
    point->SetCoords(&at);
    return AsGeometry(point.get());
  }
  const double s = kShapeSide;
  const Gis_PointXYZ corners[5] = {
      {x, y, 0}, {x + s, y, 0}, {x + s, y + s, 0}, {x, y + s, 0}, {x, y, 0}};
  if (kind == kLines) {
    Gis_ObjPtr<Gis_Path> path(new Gis_Path());
    for (int k = 0; k < 4; ++k) path->AddPoint(&corners[k], 0);
    Gis_ObjPtr<Gis_Polyline> line(new Gis_Polyline());
    line->AddPart(path.get());
    return AsGeometry(line.get());
  }
  Gis_ObjPtr<Gis_Ring> ring(new Gis_Ring());
  for (const Gis_PointXYZ& corner : corners) ring->AddPoint(&corner, 0);
  Gis_ObjPtr<Gis_Polygon> polygon(new Gis_Polygon());
  polygon->AddRing(ring.get());
  return AsGeometry(polygon.get());
}

// A new layer of that kind at `path` (the database's, ".db") with one
// integer field "n", holding `count` shapes, the i-th at grid point i with
// n = i, added in one transaction with auto-store off.
inline korvath_map::Gis_ObjPtr<korvath_map::ITF_Layer> NewShapeLayer(const std::string& path,
                                                                     Kind kind, int count) {
  using namespace korvath_map;
  Gis_ObjPtr<Gis_Fields> fields(new Gis_Fields());
  fields->AddField(L"n", kFieldInt32, 0, 1, L"0");
  Gis_ObjPtr<ITF_Layer> layer = NewKelLayer(path, kind, fields.get());
  FillKelLayer(static_cast<Gis_KelLayer*>(Gis_VectorLayer::From(layer.get())), count, [&](int i) {
    return std::pair(ShapeAt(kind, GridX(i), GridY(i)), std::to_string(i) + "\n");
  });
  return layer;
}

}  // namespace ombrix_bench
