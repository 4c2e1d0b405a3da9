#pragma once
// The transformation most coordinate tests start from.

#include <cstdint>

#include "coord_transform.h"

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
