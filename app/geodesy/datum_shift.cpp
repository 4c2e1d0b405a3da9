// The two datum steps: the seven-parameter (Bursa-Wolf) shift in geocentric
// space and the four-parameter similarity in the plane.
#include <cmath>

#include "geodesy/coord_transform.h"

namespace {
// A shifted coordinate this close to zero is taken as a sign that the shift
// is unset; the input is then passed through unchanged.
constexpr double kNearZero = 1e-8;

bool AnyNearZero(double x, double y, double z) {
  return std::fabs(x) <= kNearZero || std::fabs(y) <= kNearZero || std::fabs(z) <= kNearZero;
}

// a = b = 0 is the stored default and means no change, not a collapse of
// every point onto (dx, dy).
void SimilarityTerms(const FourParams& p, double& a, double& b) {
  const bool unset = p.a == 0 && p.b == 0;
  a = unset ? 1.0 : p.a;
  b = unset ? 0.0 : p.b;
}
}  // namespace

void CCoordTransform::SevenParamShift(double x, double y, double z, double& xs, double& ys,
                                      double& zs) const {
  const SevenParams& p = m_seven;
  const double m = p.scale;
  const double rx = p.dx + m * (x + p.rz * y - p.ry * z);
  const double ry = p.dy + m * (-p.rz * x + y + p.rx * z);
  const double rz = p.dz + m * (p.ry * x - p.rx * y + z);
  const bool passThrough = AnyNearZero(rx, ry, rz);
  xs = passThrough ? x : rx;
  ys = passThrough ? y : ry;
  zs = passThrough ? z : rz;
}

// First-order inverse: transposed rotation and scale first, translation
// last; exact to the product of translation and rotation or scale change.
void CCoordTransform::SevenParamShiftInverse(double xs, double ys, double zs, double& x, double& y,
                                             double& z) const {
  const SevenParams& p = m_seven;
  const double m = p.scale;
  const double rx = (xs - p.rz * ys + p.ry * zs) / m - p.dx;
  const double ry = (p.rz * xs + ys - p.rx * zs) / m - p.dy;
  const double rz = (-p.ry * xs + p.rx * ys + zs) / m - p.dz;
  const bool passThrough = AnyNearZero(rx, ry, rz);
  x = passThrough ? xs : rx;
  y = passThrough ? ys : ry;
  z = passThrough ? zs : rz;
}

void CCoordTransform::PlaneSimilarity(double x, double y, double& xs, double& ys) const {
  double a, b;
  SimilarityTerms(m_four, a, b);
  xs = a * x + b * y + m_four.dx;
  ys = -b * x + a * y + m_four.dy;
}

void CCoordTransform::PlaneSimilarityInverse(double xs, double ys, double& x, double& y) const {
  double a, b;
  SimilarityTerms(m_four, a, b);
  const double k = 1 / (a * a + b * b);
  const double u = xs - m_four.dx, v = ys - m_four.dy;
  x = (u * a - v * b) * k;
  y = (v * a + u * b) * k;
}
