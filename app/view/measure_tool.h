#pragma once
// The measurements of a collection sketch that the GPS status bar shows:
// path length, and ring area and perimeter, of longitude/latitude vertices
// (degrees) or of plane vertices (metres). Only what the status bar needs;
// the measuring tool's own points and flags are not here yet.

#include <vector>

#include "collect_status.h"

class CMeasureTool {
 public:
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
