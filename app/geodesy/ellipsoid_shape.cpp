#include "geodesy/ellipsoid_shape.h"

#include <cmath>

EllipsoidShape::EllipsoidShape(const EllipsoidParam& e) : a(e.a) {
  const double d = e.a * e.a - e.b * e.b;
  e2 = d * (1 / e.a) * (1 / e.a);
  ep2 = d / (e.b * e.b);
  const double e4 = e2 * e2, e6 = e4 * e2, e8 = e6 * e2;
  c0 = 1 + 3.0 / 4 * e2 + 45.0 / 64 * e4 + 175.0 / 256 * e6 + 11025.0 / 16384 * e8;
  c2 = 3.0 / 4 * e2 + 15.0 / 16 * e4 + 525.0 / 512 * e6 + 2205.0 / 2048 * e8;
  c4 = 15.0 / 64 * e4 + 105.0 / 256 * e6 + 2205.0 / 4096 * e8;
  c6 = 35.0 / 512 * e6 + 315.0 / 2048 * e8;
  c8 = 315.0 / 16384 * e8;
  arcScale = e.a * (1 - e2);
  b = e.a * (1 - e.f);
  e2f = 1 - (1 - e.f) * (1 - e.f);
}

double EllipsoidShape::MeridianArc(double phi) const {
  // sin 4phi, sin 6phi and sin 8phi follow from sin 2phi and cos 2phi by
  // sin((k+1)x) = 2 cos x sin(kx) - sin((k-1)x): one sine and cosine per arc.
  const double s2 = std::sin(2 * phi), c2x = 2 * std::cos(2 * phi);
  const double s4 = c2x * s2;
  const double s6 = c2x * s4 - s2;
  const double s8 = c2x * s6 - s4;
  return arcScale * (c0 * phi - c2 / 2 * s2 + c4 / 4 * s4 - c6 / 6 * s6 + c8 / 8 * s8);
}
