/*
 * Rounds doubles to device pixels through the saturating TruncToDevice, and does stateless plane
 * arithmetic on points and envelopes whose top is the larger y.
 */
#include "display/display_math.h"

#include "display/device_units.h"

namespace korvath_map {

int32_t RoundHalfUp(double x) {
  int32_t i = TruncToDevice(x);
  // Adding 1 to the saturated maximum would overflow; a NaN passes this test and gives 0.
  if (i == std::numeric_limits<int32_t>::max()) return i;  // saturated
  int32_t digit = TruncToDevice((x - i) * 10.0);
  return digit >= 5 ? i + 1 : i;
}

double PointDistanceSquared(const Gis_PointXYZ& a, const Gis_PointXYZ& b) {
  double dy = a.y - b.y;
  double dx = a.x - b.x;
  return dy * dy + dx * dx;
}

void EnvelopeExpandToPoint(Gis_EnvelopeRect* e, const Gis_PointXYZ& p) {
  if (p.x < e->left) e->left = p.x;
  if (p.x > e->right) e->right = p.x;
  if (p.y > e->top) e->top = p.y;
  if (p.y < e->bottom) e->bottom = p.y;
}

Gis_EnvelopeRect CircleEnvelope(const Gis_PointXYZ& centre, double radius) {
  return Gis_EnvelopeRect{centre.x - radius, centre.y + radius, centre.x + radius,
                          centre.y - radius};
}

}  // namespace korvath_map
