#pragma once
// The map view's measuring tool: the tapped points and which of the three
// figures (area, path length, angle) is on; and the length, area and
// bearing routines in the three coordinate cases of a project, which the
// rest of the program measures with too: longitude/latitude degrees,
// Mercator metres of the web base map, and plane map units.

#include <vector>

#include "itf_geometry.h"

class CMeasureTool {
 public:
  using Points = std::vector<korvath_map::Gis_PointXYZ>;

  // The tapped points in map coordinates, z 0.
  Points m_points;
  // The figure flags, the check states of the measuring commands; at most
  // one is set.
  bool m_bPerimeter = false;
  bool m_bArea = false;
  bool m_bAngle = false;

  bool IsActive() const { return m_bPerimeter || m_bArea || m_bAngle; }
  // No points, no figure.
  void Clear();
  void AddPoint(const korvath_map::Gis_PointXYZ& point);
  // An angle has two points: from the third on the second is replaced.
  void SetAnglePoint(const korvath_map::Gis_PointXYZ& point);

  // Metres along the open path; 0 below two points.
  static double PathLengthLonLat(const Points& points);
  static double PathLengthMercator(const Points& points);
  // The engine's length times the unit code's MetresFactor.
  static double PathLengthPlane(const Points& points, int unitCode);

  // Square metres (never negative) and metres round the closed ring. The
  // geodetic cases leave both as the caller set them below three points;
  // the plane case gives 0 when the engine builds no polygon.
  static void AreaPerimeterLonLat(const Points& points, double& area, double& perimeter);
  static void AreaPerimeterMercator(const Points& points, double& area, double& perimeter);
  static void AreaPerimeterPlane(const Points& points, int unitCode, double& area,
                                 double& perimeter);

  // How a project's map coordinates are measured: longitude/latitude
  // degrees, Mercator metres of the web base map, or plane map units of
  // `unitCode`, which the other two cases ignore.
  enum class Coords { LonLat, Mercator, Plane };
  static double PathLength(Coords coords, const Points& points, int unitCode);
  static void AreaPerimeter(Coords coords, const Points& points, int unitCode, double& area,
                            double& perimeter);

  // Bearing of a seen from b (longitude/latitude degrees) on the
  // Gauss-Krüger plane whose central meridian is a's longitude.
  static double BearingProjected(const korvath_map::Gis_PointXYZ& a,
                                 const korvath_map::Gis_PointXYZ& b);
};
