/*
 * Turns collected vertices into engine geometries and new features, and measures existing
 * geometries. CreateVectorFeature asks the layer's agent for the geometry kind, lets BuildGeometry
 * make that kind from the points and hands the result to a fresh feature. Measuring goes the other
 * way: the geometry is flattened into a vertex list, and the coordinate flags pick the
 * CMeasureTool routine that takes it.
 */
#include "geometry/feature_geometry.h"

#include <cmath>

#include "engine_binding/engine_binding.h"
#include "engine_binding/engine_out.h"
#include "geometry/geometry_points.h"
#include "geometry/measure_routines.h"
#include "geometry/measure_tool.h"
#include "itf_column_info.h"
#include "itf_points.h"
#include "itf_vector_layer_agent.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

template <class T>
Gis_ObjPtr<ITF_Geometry> AsGeometry(const Gis_ObjPtr<T>& shape) {
  // An empty shape stays empty here, so a failed build needs no check of its own and ends as
  // BuildGeometry's false.
  Gis_ObjPtr<ITF_Geometry> geometry;
  if (shape) geometry.QueryFrom(shape.get(), L"ITF_Geometry");
  return geometry;
}

Gis_ObjPtr<ITF_Geometry> BuildPointGeometry(const std::vector<Gis_PointXYZ>& points) {
  Gis_ObjPtr<ITF_Point> point;
  // front() needs at least one vertex; BuildGeometry turns an empty list away before it gets here.
  if (CreateEngineObjectAs(L"Gis_Point", L"ITF_Point", point)) point->SetCoords(&points.front());
  return AsGeometry(point);
}

Gis_ObjPtr<ITF_Geometry> BuildMultiPointGeometry(const std::vector<Gis_PointXYZ>& points) {
  Gis_ObjPtr<ITF_MultiPoint> multi;
  if (!CreateEngineObjectAs(L"Gis_MultiPoint", L"ITF_MultiPoint", multi)) return nullptr;
  for (const Gis_PointXYZ& point : points) multi->AddPoint(&point);
  return AsGeometry(multi);
}

}  // namespace

bool BuildGeometry(const std::vector<Gis_PointXYZ>& points, FeatureKind kind,
                   Gis_ObjPtr<ITF_Geometry>& geometry) {
  geometry = nullptr;
  if (points.empty()) return false;
  switch (kind) {
    case FeatureKindPoint:
      geometry = BuildPointGeometry(points);
      break;
    case FeatureKindMultiPoint:
      geometry = BuildMultiPointGeometry(points);
      break;
    case FeatureKindLine:
      geometry = AsGeometry(BuildPolyline(points));
      break;
    case FeatureKindPolygon:
      geometry = AsGeometry(BuildPolygon(points));
      break;
    default:
      break;
  }
  return bool(geometry);
}

bool CreateVectorFeature(ITF_Layer* layer, const std::vector<Gis_PointXYZ>& points,
                         Gis_ObjPtr<ITF_VectorFeature>& feature) {
  feature = nullptr;
  if (!layer || points.empty()) return false;
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (!CreateEngineObjectAs(L"Gis_VectorLayerAgent", L"ITF_VectorLayerAgent", agent) ||
      !agent->Attach(layer))
    return false;
  const auto columns =
      TakeOut<ITF_ColumnInfo>([&](ITF_ColumnInfo** out) { agent->GetColumnInfo(out); });
  Gis_ObjPtr<ITF_Geometry> geometry;
  // The kind is a plain number cast to the enum; one that BuildGeometry has no case for leaves the
  // geometry empty and ends here.
  if (!columns ||
      !BuildGeometry(points, static_cast<FeatureKind>(columns->GetGeometryKind()), geometry))
    return false;
  auto created =
      TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->CreateFeature(out); });
  if (!created || !created->SetGeometry(geometry.get())) return false;
  // Handed out only once it has its geometry, so on failure the caller gets an empty pointer.
  feature = created;
  return true;
}

GeometryMeasured GetGeometryMeasure(ITF_Geometry* geometry, bool mercator, bool transParams,
                                    double& length, double& area) {
  // Zeroed first because a polyline sets no area, and the longitude/latitude area routine leaves
  // both values alone below three vertices.
  length = 0;
  area = 0;
  if (!geometry) return kMeasuredNothing;
  const int32_t type = geometry->GetGeometryType();
  if (type != kGeometryPolyline && type != kGeometryPolygon) return kMeasuredOther;
  std::vector<Gis_PointXYZ> points;
  GetGeometryPoints(geometry, points);
  if (type == kGeometryPolyline) {
    // `mercator` is tested first, so `transParams` counts only when it is false.
    length = mercator       ? CMeasureTool::PathLengthMercator(points)
             : !transParams ? CMeasureTool::PathLengthLonLat(points)
                            : CMeasureTool::PathLengthPlane(points, kUnitsMetre);
  } else if (mercator) {
    CMeasureTool::AreaPerimeterMercator(points, area, length);
  } else if (!transParams) {
    // When the ring's stored last vertex repeats its first, the closing edge the routine adds has
    // zero length and changes neither sum.
    CMeasureTool::AreaPerimeterLonLat(points, area, length);
  } else {
    CMeasureTool::AreaPerimeterPlane(points, kUnitsMetre, area, length);
  }
  length = std::fabs(length);
  area = std::fabs(area);
  return type == kGeometryPolyline ? kMeasuredLine : kMeasuredArea;
}

GeometryMeasured GetProjectGeometryMeasure(ITF_Geometry* geometry, const CWorkspaceMgr& workspace,
                                           double& length, double& area) {
  return GetGeometryMeasure(geometry, workspace.IsWebMapProject(), workspace.HasPlaneCoordinates(),
                            length, area);
}
