#pragma once

#include "geodesy/ellipsoid_param.h"

// What the Gauss-Krueger and geocentric formulas derive from one ellipsoid's
// a and b: the eccentricities and the meridian arc.
struct EllipsoidShape {
  explicit EllipsoidShape(const EllipsoidParam& e);

  // Meridian arc from the equator to latitude phi (radians), metres.
  double MeridianArc(double phi) const;

  double a;                   // semi-major axis
  double e2;                  // first eccentricity squared
  double ep2;                 // second eccentricity squared
  double c0, c2, c4, c6, c8;  // meridian-arc series coefficients
  double arcScale;            // a * (1 - e2)
  double b;                   // semi-minor axis from the flattening: a * (1 - f)
  double e2f;                 // first eccentricity squared from the flattening: 1 - (1 - f)^2
};
