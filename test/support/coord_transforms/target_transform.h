#pragma once
// The transformation most coordinate tests start from, and the control
// points they give it.

#include <cstdint>

#include "geodesy/control_point.h"
#include "geodesy/coord_transform.h"
#include "geodesy/packed_angle.h"

// A transformation whose target is ellipsoid `type` with projection `kind`
// on `meridian` (packed); the other projection parameters keep their
// defaults (origin latitude 0, false northing 0, false easting 500000).
inline CCoordTransform Target(int32_t type, int32_t kind, double meridian = 117) {
  CCoordTransform t;
  t.SetTargetEllipsoid(EllipsoidParam(type));
  ProjectionParam p;
  p.kind = kind;
  p.centralMeridian = meridian;
  t.SetProjParam(p);
  return t;
}

// A control point from its WGS 84 position in decimal degrees and its
// target (north, east, height).
inline ControlPoint Point(double lon, double lat, double H, double north, double east, double h) {
  ControlPoint p;
  p.B = DegreesToDms(lat);
  p.L = DegreesToDms(lon);
  p.H = H;
  p.north = north;
  p.east = east;
  p.h = h;
  return p;
}
