#pragma once
// The measurements of a collection sketch that the GPS status bar shows:
// path length, and ring area and perimeter, of longitude/latitude vertices
// (degrees) or of plane vertices (metres); and what the map overlay draws
// of a measurement: which figure is on and its points. Taking the points
// and the results is the measuring work's own.

#include <vector>

#include "collect_status.h"
#include "itf_geometry.h"

class CMeasureTool {
 public:
  // The three figures; their flags are the check states of the measuring
  // commands.
  bool m_bArea = false;
  bool m_bPerimeter = false;
  bool m_bAngle = false;
  // The measured points, in map coordinates.
  std::vector<korvath_map::Gis_PointXYZ> m_points;

  // Metres along the open path; 0 below two vertices.
  static double PathLengthLonLat(const std::vector<SketchVertex>& points);
  static double PathLengthPlane(const std::vector<SketchVertex>& points);
  // Square metres (never negative) and metres round the closed ring; below
  // three vertices both are left as the caller set them.
  static void AreaPerimeterLonLat(const std::vector<SketchVertex>& points, double& area,
                                  double& perimeter);
  static void AreaPerimeterPlane(const std::vector<SketchVertex>& points, double& area,
                                 double& perimeter);
};
