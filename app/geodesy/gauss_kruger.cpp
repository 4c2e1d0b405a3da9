// Gauss-Krueger projection by its series in the longitude difference. The
// central meridian alone decides the projection: the longitude difference
// is not reduced into a zone, and the record's scale factor is not applied.
#include "geodesy/gauss_kruger.h"

#include <cmath>

#include "geodesy/packed_angle.h"

namespace {
// Far more than the handful of steps the footpoint latitude needs on the
// earth; a value that does not settle by then is not a position.
constexpr int kMaxFootpointSteps = 50;
constexpr double kFootpointTolerance = 1e-12;

// The footpoint latitude's series in the rectifying latitude mu; within a
// hair of the answer, so the iteration below settles in a step or two
// instead of six.
double FootpointStart(const EllipsoidShape& e, double mu) {
  const double r = std::sqrt(1 - e.e2);
  const double e1 = (1 - r) / (1 + r), e1s = e1 * e1, e1c = e1s * e1, e1q = e1s * e1s;
  const double s2 = std::sin(2 * mu), c2x = 2 * std::cos(2 * mu);
  const double s4 = c2x * s2, s6 = c2x * s4 - s2, s8 = c2x * s6 - s4;
  return mu + (1.5 * e1 - 27.0 / 32 * e1c) * s2 + (21.0 / 16 * e1s - 55.0 / 32 * e1q) * s4 +
         151.0 / 96 * e1c * s6 + 1097.0 / 512 * e1q * s8;
}
}  // namespace

GaussKrugerOrigin::GaussKrugerOrigin(const EllipsoidShape& shape, const ProjectionParam& proj)
    : centralMeridian(DmsToRadians(proj.centralMeridian)),
      falseNorthing(proj.falseNorthing),
      falseEasting(proj.falseEasting) {
  // Nearly always 0: the latitude of origin is the equator.
  const double origin = DmsToRadians(proj.originLatitude);
  originArc = origin == 0 ? 0 : shape.MeridianArc(origin);
}

void GaussKrugerForward(const EllipsoidShape& e, const GaussKrugerOrigin& origin, double B,
                        double L, double& north, double& east) {
  const double l = L - origin.centralMeridian;
  const double S0 = origin.originArc;
  const double sinB = std::sin(B), cosB = std::cos(B);
  const double q = l * cosB, q2 = q * q;
  const double t = sinB / cosB, t2 = t * t, t4 = t2 * t2;
  const double n2 = e.ep2 * cosB * cosB, n4 = n2 * n2;
  const double N = e.a / std::sqrt(1 - e.e2 * sinB * sinB);
  north = e.MeridianArc(B) - S0 +
          N * t *
              (q2 / 2 + (5 - t2 + 9 * n2 + 4 * n4) * q2 * q2 * (1.0 / 24) +
               (61 - 58 * t2 + t4) * q2 * q2 * q2 * (1.0 / 720)) +
          origin.falseNorthing;
  east = N * (q + (1 - t2 + n2) * q2 * q * (1.0 / 6) +
              (5 - 18 * t2 + t4 + 14 * n2 - 58 * t2 * n2) * q2 * q2 * q * (1.0 / 120)) +
         origin.falseEasting;
}

bool GaussKrugerInverse(const EllipsoidShape& e, const GaussKrugerOrigin& origin, double north,
                        double east, double& lat, double& lon) {
  if (!std::isfinite(north) || !std::isfinite(east)) return false;
  const double X = origin.originArc + (north - origin.falseNorthing);
  const double y = east - origin.falseEasting;

  const double slope = e.arcScale * e.c0;
  double Bf = FootpointStart(e, X / slope);
  for (int step = 0;; ++step) {
    if (step == kMaxFootpointSteps) return false;
    const double next = Bf - (e.MeridianArc(Bf) - X) / slope;
    const bool settled = std::fabs(next - Bf) <= kFootpointTolerance;
    Bf = next;
    if (settled) break;
  }

  const double sinB = std::sin(Bf), cosB = std::cos(Bf);
  const double W = std::sqrt(1 - e.e2 * sinB * sinB);
  const double t = sinB / cosB, t2 = t * t, t4 = t2 * t2;
  const double n2 = e.ep2 * cosB * cosB;
  // One division each for 1/Nf, 1/Mf and 1/cos Bf; the series then
  // multiplies.
  const double iN = W / e.a, iN2 = iN * iN;
  const double iM = W * W * W / e.arcScale;
  const double iCos = 1 / cosB;
  const double y2 = y * y;
  const double B = Bf - t * 0.5 * iM * iN * y2 +
                   t * (1.0 / 24) * iM * iN * iN2 * (5 + 3 * t2 + n2 - 9 * n2 * t2) * y2 * y2 -
                   t * (1.0 / 720) * iM * iN * iN2 * iN2 * (61 + 90 * t2 + 45 * t4) * y2 * y2 * y2;
  const double L = origin.centralMeridian + y * iN * iCos -
                   (1 + 2 * t2 + n2) * y2 * y * (1.0 / 6) * iN * iN2 * iCos +
                   (5 + 28 * t2 + 24 * t4 + 6 * n2 + 8 * n2 * t2) * y2 * y2 * y * (1.0 / 120) * iN *
                       iN2 * iN2 * iCos;
  lat = B;
  lon = L;
  return true;
}

void GaussProjectPoint(double centralMeridian, double lat, double lon, double& north,
                       double& east) {
  ProjectionParam p;
  p.centralMeridian = centralMeridian;
  p.originLatitude = 0;
  p.falseNorthing = 0;
  p.falseEasting = 500000;
  const EllipsoidShape wgs84{EllipsoidParam(kEllipsoidWgs84)};
  GaussKrugerForward(wgs84, GaussKrugerOrigin(wgs84, p), DmsToRadians(lat), DmsToRadians(lon),
                     north, east);
}
