// The GCJ-02 shift follows the published reference routine step by step:
// the Krasovsky ellipsoid (a = 6378245, e^2 = 0.00669342), pi rounded to
// 3.1415926 in the ellipsoid terms, 0.6667 for two thirds, a truncated
// sine series and two small pseudo-random terms that move a result by
// less than a metre. Matching the routine's roundings keeps our tiles on
// the positions other implementations compute.

#include "geometry/gcj_offset.h"

#include <atomic>
#include <cmath>

namespace korvath_map {

namespace {

constexpr double kMinLongitude = 72.004;
constexpr double kMaxLongitude = 137.8347;
constexpr double kMinLatitude = 0.8293;
constexpr double kMaxLatitude = 55.8271;

// The generator's constants are ours to choose (the routine only fixes
// their size); these are the ones most published copies carry.
constexpr double kDrawFactor = 314159269.0;
constexpr double kDrawOffset = 453806245.0;

// One state for the process, advanced by every conversion. Atomic so that
// conversions on several threads are not a data race; the values drawn
// stay as arbitrary as the routine makes them.
std::atomic<double> g_drawState{0.0};

double Draw() {
  double t = g_drawState.load(std::memory_order_relaxed) * kDrawFactor + kDrawOffset;
  int32_t k = static_cast<int32_t>(t) / 2 * 2;
  double next = (t - k) * 0.5;
  g_drawState.store(next, std::memory_order_relaxed);
  return next;
}

double S(double x) { return GcjSeriesSine(x); }

double LongitudeTerm(double x, double y) {
  double r = ((x + y) * 0.1 + 1) * x;
  r += std::sqrt(std::sqrt(x * x)) * 0.1;
  r += y * 2;
  r += 300;
  r += (S(x * 6.283185307179588) + S(x * 18.849555921538762)) * 20 * 0.6667;
  r += (S(x * 1.047197551196598) * 40 + S(x * 3.141592653589794) * 20) * 0.6667;
  r += (S(x * 0.1047197551196598) * 300 + S(x * 0.2617993877991495) * 150) * 0.6667;
  return r;
}

double LatitudeTerm(double x, double y) {
  double r = ((x * 0.1 + y * 0.2) + 3) * y;
  r += std::sqrt(std::sqrt(x * x)) * 0.2;
  r += x * 2;
  r -= 100;
  r += (S(x * 6.283185307179588) + S(x * 18.849555921538762)) * 20 * 0.6667;
  r += (S(y * 1.047197551196598) * 40 + S(y * 3.141592653589794) * 20) * 0.6667;
  r += (S(y * 0.1047197551196598) * 320 + S(y * 0.2617993877991495) * 160) * 0.6667;
  return r;
}

}  // namespace

double GcjSeriesSine(double x) {
  bool negative = false;
  if (x < 0) {
    x = -x;
    negative = true;
  }
  const int64_t turns = static_cast<int64_t>(x * 0.15915494309189526);
  double t = x - static_cast<double>(turns) * 6.28318530717959;
  if (t > 3.141592653589793) {
    t -= 3.141592653589793;
    negative = !negative;
  }
  const double q = t * t;
  double s = t - t * q * 0.166666666666667;
  s += t * q * q * 0.00833333333333333;
  s -= t * q * q * q * 0.000198412698412698;
  s += t * q * q * q * q * 2.75573192239859e-6;
  s -= t * q * q * q * q * q * 2.50521083854417e-8;
  return negative ? -s : s;
}

int WgsToGcj(int32_t longitude, int32_t latitude, int32_t* gcjLongitude, int32_t* gcjLatitude) {
  const double lambda = longitude * kGcjDegreesPerUnit;
  const double phi = latitude * kGcjDegreesPerUnit;
  if (lambda < kMinLongitude || lambda > kMaxLongitude || phi < kMinLatitude ||
      phi > kMaxLatitude) {
    if (gcjLongitude) *gcjLongitude = 0;
    if (gcjLatitude) *gcjLatitude = 0;
    return kGcjOutOfBounds;
  }
  const double dX = LongitudeTerm(lambda - 105, phi - 35);
  const double dY = LatitudeTerm(lambda - 105, phi - 35);
  const double c = S(0.0174532925199433);
  const double r1 = Draw();
  const double r2 = Draw();
  const double xs = (r1 + c) + dX;
  const double ys = (r2 + c) + dY;
  const double rho = phi * 0.0174532925199433;
  const double s = S(rho);
  const double m = 1 - s * s * 0.00669342;
  const double dLambda = (xs * 180) / ((std::cos(rho) / std::sqrt(m)) * 20037847.292987);
  const double dPhi = (ys * 180) / ((6335552.7273521 / (std::sqrt(m) * m)) * 3.1415926);
  if (gcjLongitude) *gcjLongitude = static_cast<int32_t>((dLambda + lambda) * kGcjUnitsPerDegree);
  if (gcjLatitude) *gcjLatitude = static_cast<int32_t>((dPhi + phi) * kGcjUnitsPerDegree);
  return 0;
}

}  // namespace korvath_map
