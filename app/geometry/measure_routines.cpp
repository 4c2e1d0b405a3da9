#include "geometry/measure_routines.h"

#include <cmath>

#include "engine_binding/engine_binding.h"
#include "geometry/geometry_points.h"

using namespace korvath_map;

namespace {

constexpr double kMetresPerDegree = 111320.69507081911;
constexpr double kRadiansPerDegree = 0.017453292519943278;
constexpr double kDegreesPerRadian = 57.29577791868204;
constexpr double kAxisTolerance = 1e-5;

// Engine class and interface names of a part and of the geometry holding it.
struct PartNames {
  const wchar_t* partClass;
  const wchar_t* part;
  const wchar_t* wholeClass;
  const wchar_t* whole;
};

// A new geometry of one part per point list, each running back to its
// first point when `close`, up to the first list of fewer than
// `minPoints`; empty when the engine makes or takes none, or no part is
// made.
template <class Part, class Whole>
Gis_ObjPtr<Whole> BuildOfParts(const std::vector<std::vector<Gis_PointXYZ>>& parts,
                               std::size_t minPoints, const PartNames& names, bool close,
                               int (Whole::*addPart)(Part*)) {
  Gis_ObjPtr<Whole> whole;
  if (!CreateEngineObjectAs(names.wholeClass, names.whole, whole)) return nullptr;
  int made = 0;
  for (const std::vector<Gis_PointXYZ>& points : parts) {
    if (points.size() < minPoints) break;
    Gis_ObjPtr<Part> part;
    if (!CreateEngineObjectAs(names.partClass, names.part, part)) return nullptr;
    for (const Gis_PointXYZ& point : points) part->AddPoint(&point, 0);
    if (close) part->AddPoint(&points.front(), 0);
    if (!(whole.get()->*addPart)(part.get())) return nullptr;
    ++made;
  }
  return made ? whole : nullptr;
}

constexpr PartNames kPathNames = {L"Gis_Path", L"ITF_Path", L"Gis_Polyline", L"ITF_Polyline"};
constexpr PartNames kRingNames = {L"Gis_Ring", L"ITF_Ring", L"Gis_Polygon", L"ITF_Polygon"};

}  // namespace

double MetresFactor(int unitCode) {
  switch (unitCode) {
    case kUnitsMetre:
      return 1.0;
    case kUnitsKilometre:
      return 1000.0;
    case kUnitsCentimetre:
      return 0.01;
    case kUnitsMillimetre:
      return 0.001;
    default:
      return 0.0;
  }
}

double CalcGeoDistance(const Gis_PointXYZ& a, const Gis_PointXYZ& b, double cosine) {
  const double dx = (a.x - b.x) * cosine;
  const double dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy) * kMetresPerDegree;
}

double CalcPolylineLength(const std::vector<Gis_PointXYZ>& points) {
  if (points.size() < 2) return 0;
  const double cosine = std::cos(points.front().y * kRadiansPerDegree);
  double length = 0;
  for (std::size_t i = 1; i < points.size(); ++i)
    length += CalcGeoDistance(points[i - 1], points[i], cosine);
  return length;
}

double CalcBearing(const Gis_PointXYZ& a, const Gis_PointXYZ& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  if (std::fabs(dx) < kAxisTolerance) return b.y <= a.y ? 0 : 180;
  if (std::fabs(dy) < kAxisTolerance) return b.x <= a.x ? 90 : 270;
  double t = std::atan2(dx, dy) * kDegreesPerRadian;
  if (t < 0) t += 360;
  // atan2 gives the azimuth of b from a; the half-turn makes it a's from b,
  // turning the whole degrees only so the fraction stays as computed.
  const double whole = std::floor(t);
  return (t - whole) + std::fmod(whole + 180, 360);
}

Gis_ObjPtr<ITF_Polyline> BuildPolyline(const std::vector<Gis_PointXYZ>& points) {
  return BuildPolylineOfParts({points});
}

Gis_ObjPtr<ITF_Polygon> BuildPolygon(const std::vector<Gis_PointXYZ>& points) {
  return BuildPolygonOfParts({points});
}

Gis_ObjPtr<ITF_Polyline> BuildPolylineOfParts(const std::vector<std::vector<Gis_PointXYZ>>& parts) {
  return BuildOfParts(parts, 2, kPathNames, false, &ITF_Polyline::AddPart);
}

Gis_ObjPtr<ITF_Polygon> BuildPolygonOfParts(const std::vector<std::vector<Gis_PointXYZ>>& parts) {
  return BuildOfParts(parts, 3, kRingNames, true, &ITF_Polygon::AddRing);
}

std::vector<Gis_PointXYZ> GetGeometryVertices(ITF_Geometry* geometry) {
  std::vector<Gis_PointXYZ> vertices;
  if (!geometry) return vertices;
  const int32_t type = geometry->GetGeometryType();
  if (type == kGeometryPolyline || type == kGeometryPolygon) GetGeometryPoints(geometry, vertices);
  return vertices;
}
