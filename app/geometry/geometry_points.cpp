/*
 * Reads vertices and a centre out of an engine geometry. ForEachVertex knows how each geometry
 * kind stores its vertices and calls a visitor for them; counting and collecting are two visitors
 * on that one walk, so their numbers agree. GetGeometryPointsPlane converts the collected list in
 * place, and GetGeometryCenter uses the walk for a point and the envelope for other kinds.
 */
#include "geometry/geometry_points.h"

#include "itf_points.h"
#include "itf_polys.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

template <class T>
Gis_ObjPtr<T> As(ITF_Geometry* geometry, const wchar_t* name) {
  Gis_ObjPtr<T> out;
  out.QueryFrom(geometry, name);
  return out;
}

// Visits every vertex in stored order.
template <class Visit>
void ForEachVertex(ITF_Geometry* geometry, Visit visit) {
  if (!geometry) return;
  Gis_PointXYZ at{};
  switch (geometry->GetGeometryType()) {
    case kGeometryPoint:
      if (auto point = As<ITF_Point>(geometry, L"ITF_Point")) {
        point->GetCoords(&at);
        visit(at);
      }
      return;
    case kGeometryMultiPoint:
      if (auto points = As<ITF_MultiPoint>(geometry, L"ITF_MultiPoint")) {
        const uint32_t count = points->GetPointCount();
        // `at` is reused, so a vertex is visited only when its read succeeded; otherwise the
        // previous one could be visited again.
        for (uint32_t i = 0; i < count; ++i)
          if (points->GetPoint(&at, i)) visit(at);
      }
      return;
    case kGeometryPolyline:
      if (auto line = As<ITF_Polyline>(geometry, L"ITF_Polyline")) {
        const uint32_t parts = line->GetPartCount();
        for (uint32_t p = 0; p < parts; ++p) {
          ITF_Path* raw = nullptr;
          if (!line->GetPart(&raw, p)) continue;
          Gis_ObjPtr<ITF_Path> path;
          // Adopt takes over the reference that GetPart handed out, so that each path is released
          // at the end of its pass.
          path.Adopt(raw);
          const uint32_t count = path->GetPointCount();
          for (uint32_t i = 0; i < count; ++i)
            if (path->GetPointCoords(i, &at)) visit(at);
        }
      }
      return;
    case kGeometryPolygon:
      if (auto area = As<ITF_Polygon>(geometry, L"ITF_Polygon")) {
        const uint32_t rings = area->GetRingCount();
        for (uint32_t r = 0; r < rings; ++r) {
          ITF_Ring* raw = nullptr;
          if (!area->GetRing(&raw, r)) continue;
          Gis_ObjPtr<ITF_Ring> ring;
          ring.Adopt(raw);
          const uint32_t count = ring->GetPointCount();
          for (uint32_t i = 0; i < count; ++i)
            if (ring->GetPointCoords(i, &at)) visit(at);
        }
      }
      return;
    default:
      return;
  }
}

}  // namespace

int GetGeometryPointCount(ITF_Geometry* geometry) {
  int count = 0;
  ForEachVertex(geometry, [&count](const Gis_PointXYZ&) { ++count; });
  return count;
}

int GetGeometryPoints(ITF_Geometry* geometry, std::vector<Gis_PointXYZ>& points) {
  points.clear();
  ForEachVertex(geometry, [&points](const Gis_PointXYZ& at) { points.push_back(at); });
  return int(points.size());
}

int GetGeometryPointsPlane(ITF_Geometry* geometry, const CWorkspaceMgr& workspace,
                           std::vector<Gis_PointXYZ>& points) {
  GetGeometryPoints(geometry, points);
  for (Gis_PointXYZ& at : points) workspace.MercatorToPlane(at.x, at.y, at.z);
  return int(points.size());
}

bool GetGeometryCenter(ITF_Geometry* geometry, double& x, double& y) {
  if (!geometry) return false;
  if (geometry->GetGeometryType() == kGeometryPoint) {
    std::vector<Gis_PointXYZ> point;
    // x and y are written only after the read succeeded, so a failure leaves the caller's values.
    if (GetGeometryPoints(geometry, point) != 1) return false;
    x = point.front().x;
    y = point.front().y;
    return true;
  }
  Gis_EnvelopeRect envelope{};
  if (!geometry->GetEnvelope(&envelope)) return false;
  // The middle of the bounding box, not a centroid: left 10 and right 30 give x = 20, which for a
  // bent line or an L-shaped area may lie off the shape.
  x = (envelope.left + envelope.right) * 0.5;
  y = (envelope.top + envelope.bottom) * 0.5;
  return true;
}
