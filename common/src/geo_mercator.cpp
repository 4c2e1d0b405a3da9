// Ellipsoidal Mercator on WGS 84 with the standard parallel at the equator.

#include <cmath>

#include "geo_angles.h"
#include "geo_mercator.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The latitude where the spherical web map is square; the clamp of the map.
constexpr double kMaxLatitude = 85.05112877980659;
// WGS 84: equatorial radius and flattening. The eccentricity follows from
// them exactly; a value rounded in its eleventh digit moves y by 0.1 mm
// near the clamp latitude.
constexpr double kA = 6378137.0;
constexpr double kF = 1 / 298.257223563;
const double kE = std::sqrt(kF * (2 - kF));
const double kHalfE = kE / 2;

// Radius of the standard parallel, latitude 0: the equatorial radius.
constexpr double kK = kA;

}  // namespace

void LonLatToMercator(double longitude, double latitude, double& x, double& y) {
  latitude = std::fmax(-kMaxLatitude, std::fmin(kMaxLatitude, latitude));
  const double lambda = longitude * kDegToRad;
  const double phi = latitude * kDegToRad;
  if (lambda < -kPi || lambda > kPi) {
    return;
  }
  const double es = kE * std::sin(phi);
  x = kK * lambda;
  y = kK * std::log(std::tan(kPi / 4 + phi / 2) * std::pow((1 - es) / (1 + es), kHalfE));
}

// Four fixed-point steps on the conformal latitude give 1e-7 degree.
void MercatorToLonLat(double x, double y, double& longitude, double& latitude) {
  longitude = x / kK * kRadToDeg;
  const double t = std::exp(-y / kK);
  double phi = 0;
  for (int i = 0; i < 4; ++i) {
    const double es = kE * std::sin(phi);
    phi = kPi / 2 - 2 * std::atan(t * std::pow((1 - es) / (1 + es), kHalfE));
  }
  latitude = phi * kRadToDeg;
}
