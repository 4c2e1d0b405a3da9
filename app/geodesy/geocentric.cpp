// Geodetic (latitude, longitude, ellipsoidal height) to geocentric
// (earth-centred X, Y, Z in metres) and back.
#include "geodesy/geocentric.h"

#include <cmath>

namespace {
// The latitude iteration settles in a handful of steps near the earth's
// surface; far inside the earth it may not settle at all.
constexpr int kMaxLatitudeSteps = 50;
constexpr double kLatitudeTolerance = 1e-12;
}  // namespace

void GeocentricFromGeodetic(const EllipsoidShape& e, double B, double L, double h, double& x,
                            double& y, double& z) {
  const double sinB = std::sin(B), cosB = std::cos(B);
  const double N = e.a / std::sqrt(1 - e.e2 * sinB * sinB);
  x = (N + h) * cosB * std::cos(L);
  y = (N + h) * cosB * std::sin(L);
  z = (N * (1 - e.e2) + h) * sinB;
}

bool GeodeticFromGeocentric(const EllipsoidShape& shape, double x, double y, double z, double& lat,
                            double& lon, double& h) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
  const double a = shape.a, b = shape.b, e2 = shape.e2f;
  const double p = std::sqrt(x * x + y * y);

  // Start from Bowring's closed form, within a hair of the answer near the
  // earth's surface, so the iteration only confirms it. Its auxiliary angle
  // theta = atan(z a / (p b)) is needed only through its sine and cosine.
  const double hyp = std::hypot(z * a, p * b);
  const double st = hyp > 0 ? z * a / hyp : 0, ct = hyp > 0 ? p * b / hyp : 1;
  double B = std::atan2(z + e2 / (1 - e2) * b * st * st * st, p - e2 * a * ct * ct * ct);
  for (int step = 0;; ++step) {
    if (step == kMaxLatitudeSteps) return false;
    const double s = std::sin(B);
    const double next = std::atan2(z + a * e2 * s / std::sqrt(1 - e2 * s * s), p);
    const bool settled = std::fabs(next - B) <= kLatitudeTolerance;
    B = next;
    if (settled) break;
  }

  // p / cos B - N loses the height near the poles (and gives -N at a pole);
  // this form is the same height and holds at every latitude.
  const double sinB = std::sin(B), cosB = std::cos(B);
  h = p * cosB + z * sinB - a * std::sqrt(1 - e2 * sinB * sinB);
  lat = B;
  lon = std::atan2(y, x);
  return true;
}
