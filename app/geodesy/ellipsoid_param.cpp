/*
 * Fills an ellipsoid record from a table of built-in axes and inverse flattenings, deriving f and
 * then b.
 */
#include "geodesy/ellipsoid_param.h"

namespace {
struct BuiltIn {
  double a;  // semi-major axis
  double inverseFlattening;
};
// Indexed by type.
constexpr BuiltIn kBuiltIn[] = {
    {6378137.0, 298.257223563},  // WGS 84
    {6378245.0, 298.3},          // Beijing 1954, Krasovsky 1940
    {6378140.0, 298.257},        // Xian 1980
    {6378137.0, 298.257222101},  // CGCS2000
};
}  // namespace

EllipsoidParam::EllipsoidParam() : EllipsoidParam(kEllipsoidWgs84) {}

EllipsoidParam::EllipsoidParam(int32_t t) : type(t) {
  // Guards the table index; a type outside 0..3 is kept, with a, b and f left at 0.
  if (t < kEllipsoidWgs84 || t > kEllipsoidCgcs2000) return;
  a = kBuiltIn[t].a;
  f = 1 / kBuiltIn[t].inverseFlattening;
  b = a * (1 - f);
}
