#pragma once

#include "geo_string.h"

// A point known both in the target coordinate system (surveyed) and in
// WGS 84 (from the receiver); calibration fits datum-shift parameters to
// a set of them.
struct ControlPoint {
  Geo_string name;   // point name
  double east = 0;   // target east: metres in the target projection, or
                     // decimal degrees of longitude without one
  double north = 0;  // target north: metres, or decimal degrees of latitude
  double h = 0;      // target height, metres
  double B = 0;      // WGS 84 latitude, packed ddd.mmss
  double L = 0;      // WGS 84 longitude, packed ddd.mmss
  double H = 0;      // WGS 84 ellipsoidal height, metres
};
