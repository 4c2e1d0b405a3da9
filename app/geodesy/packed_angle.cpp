#include "geodesy/packed_angle.h"

#include <cmath>

#include "geo_angles.h"

namespace {
// A packed 117.3 is held as 117.29999...; the margin added before each
// truncation keeps it from reading as 117 deg 29' 99.99".
constexpr double kMargin = 1e-9;
constexpr double kSixtieth = 0.016666666666666666;
}  // namespace

double DmsToRadians(double packed) {
  double d, m;
  if (packed >= kMargin) {
    d = std::floor(packed + kMargin);
    m = std::floor((packed - d + kMargin) * 100);
  } else {
    d = std::ceil(packed - kMargin);
    m = std::ceil((packed - d - kMargin) * 100);
  }
  const double s = ((packed - d) * 100 - m) * 100;
  return (d + (m + s * kSixtieth) * kSixtieth) * kDegToRad;
}

double DmsToDegrees(double packed) { return DmsToRadians(packed) * kRadToDeg; }

double DegreesToDms(double degrees) {
  // The positive branch starts at 1e-8 here, not at the 1e-9 of the other
  // direction; both are kept as stored values were produced with them.
  double d, m;
  if (degrees >= 1e-8) {
    d = std::floor(degrees + kMargin);
    m = std::floor((degrees - d + kMargin) * 60);
  } else {
    d = std::ceil(degrees - kMargin);
    m = std::ceil((degrees - d - kMargin) * 60);
  }
  const double s = ((degrees - d) * 60 - m) * 60;
  return d + (m + s * 0.01) * 0.01;
}

double RadiansToDms(double radians) { return DegreesToDms(radians * kRadToDeg); }
