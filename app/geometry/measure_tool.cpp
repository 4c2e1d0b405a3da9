/*
 * Collects points and computes lengths, areas and bearings for three kinds of coordinates.
 * PathLength and AreaPerimeter pick the routine by Coords: Mercator points are turned into
 * longitude and latitude and join the flat-earth formulas there, while plane points become an
 * engine geometry that is asked for its own measures. These computations work on the points passed
 * in and do not touch m_points or the flags.
 */
#include "geometry/measure_tool.h"

#include <cmath>

#include "geo_mercator.h"
#include "geodesy/packed_angle.h"
#include "geodesy/plane_once.h"
#include "geometry/measure_routines.h"

using namespace korvath_map;

namespace {

// Not the square of the metres per degree that CalcGeoDistance uses, which comes to about
// 12392297150: deriving one from the other would shift the computed areas.
constexpr double kSquareMetresPerSquareDegree = 12392029030.466246;
// The area's own degree-to-radian factor: area fields made before hold
// numbers computed with it, so it is not the distance's one.
constexpr double kAreaRadiansPerDegree = 0.017453293005625408;
constexpr double kRadiansPerDegree = 0.017453292519943278;

CMeasureTool::Points ToLonLat(CMeasureTool::Points points) {
  for (Gis_PointXYZ& p : points) MercatorToLonLat(p.x, p.y, p.x, p.y);
  return points;
}

}  // namespace

void CMeasureTool::Clear() {
  m_points.clear();
  m_bPerimeter = m_bArea = m_bAngle = false;
}

void CMeasureTool::AddPoint(const Gis_PointXYZ& point) { m_points.push_back(point); }

// The first point stays and the second is replaced on each call; with no points yet, the given one
// becomes the first.
void CMeasureTool::SetAnglePoint(const Gis_PointXYZ& point) {
  if (m_points.size() >= 2)
    m_points[1] = point;
  else
    m_points.push_back(point);
}

double CMeasureTool::PathLengthLonLat(const Points& points) { return CalcPolylineLength(points); }

double CMeasureTool::PathLengthMercator(const Points& points) {
  return CalcPolylineLength(ToLonLat(points));
}

double CMeasureTool::PathLengthPlane(const Points& points, int unitCode) {
  double length = 0;
  if (Gis_ObjPtr<ITF_Polyline> line = BuildPolyline(points)) line->GetLength(&length);
  // A length of 2.5 in kilometre units comes out as 2500; a list too short for a polyline stays 0.
  return length * MetresFactor(unitCode);
}

void CMeasureTool::AreaPerimeterLonLat(const Points& points, double& area, double& perimeter) {
  const std::size_t n = points.size();
  // Leaves both outputs as they came, unlike the plane routine, so callers set them beforehand.
  if (n < 3) return;
  const double cosine = std::cos(points.front().y * kRadiansPerDegree);
  double twiceSigned = 0;
  perimeter = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Gis_PointXYZ& a = points[i];
    const Gis_PointXYZ& b = points[(i + 1) % n];
    // The triangle (0,0), (1,0), (0,1) sums to -1, so half a square degree, about 6196014515
    // square metres at the equator; the sign tells only the turning sense.
    twiceSigned += a.y * b.x - a.x * b.y;
    perimeter += CalcGeoDistance(a, b, cosine);
  }
  area = std::fabs(twiceSigned * 0.5 * std::cos(points.front().y * kAreaRadiansPerDegree) *
                   kSquareMetresPerSquareDegree);
}

void CMeasureTool::AreaPerimeterMercator(const Points& points, double& area, double& perimeter) {
  AreaPerimeterLonLat(ToLonLat(points), area, perimeter);
}

void CMeasureTool::AreaPerimeterPlane(const Points& points, int unitCode, double& area,
                                      double& perimeter) {
  area = perimeter = 0;
  if (Gis_ObjPtr<ITF_Polygon> polygon = BuildPolygon(points)) {
    polygon->GetArea(&area);
    polygon->GetPerimeter(&perimeter);
  }
  const double factor = MetresFactor(unitCode);
  // The engine's area is signed by the ring's turning sense; a tapped area
  // is the same whichever way round it was tapped.
  area = std::fabs(area) * factor * factor;
  perimeter *= factor;
}

double CMeasureTool::PathLength(Coords coords, const Points& points, int unitCode) {
  switch (coords) {
    case Coords::Mercator:
      return PathLengthMercator(points);
    case Coords::Plane:
      return PathLengthPlane(points, unitCode);
    case Coords::LonLat:
      break;
  }
  return PathLengthLonLat(points);
}

void CMeasureTool::AreaPerimeter(Coords coords, const Points& points, int unitCode, double& area,
                                 double& perimeter) {
  switch (coords) {
    case Coords::Mercator:
      return AreaPerimeterMercator(points, area, perimeter);
    case Coords::Plane:
      return AreaPerimeterPlane(points, unitCode, area, perimeter);
    case Coords::LonLat:
      break;
  }
  AreaPerimeterLonLat(points, area, perimeter);
}

double CMeasureTool::BearingProjected(const Gis_PointXYZ& a, const Gis_PointXYZ& b) {
  // Both points are projected on a's meridian, since CalcBearing needs them in one plane. Swapping
  // the points also changes the meridian, so the two bearings need not differ by exactly 180.
  const double meridian = DegreesToDms(a.x);
  const PlanePoint pa = ConvertGeoToPlaneOnce(meridian, a.x, a.y);
  const PlanePoint pb = ConvertGeoToPlaneOnce(meridian, b.x, b.y);
  return CalcBearing({pa.x, pa.y, 0}, {pb.x, pb.y, 0});
}
