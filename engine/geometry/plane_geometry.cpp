/*
 * Computes distances, crossings, ring containment, sideways offsets and rotations on plane points,
 * keeping no state between calls. Most decisions allow for GeometryTolerance, and vertical lines
 * take their own branch because they have no finite slope. Segment crossing builds on line
 * crossing, which builds on the slope and intercept of each line.
 */
#include "geometry/plane_geometry.h"

#include <bit>
#include <cmath>

#include "geo_angles.h"

namespace korvath_map {

namespace {

bool Coincide(const PlanePoint& a, const PlanePoint& b) {
  return std::fabs(a.x - b.x) < GeometryTolerance && std::fabs(a.y - b.y) < GeometryTolerance;
}

// Whether x lies on the segment p-q, judged by the distance sum.
bool OnSegment(const PlanePoint& p, const PlanePoint& q, const PlanePoint& x) {
  return std::fabs(Distance2D(p, q) - Distance2D(p, x) - Distance2D(q, x)) <= GeometryTolerance;
}

// Accepts the bounds in either order.
bool Between(double v, double a, double b) {
  return (v <= a + GeometryTolerance && v >= b - GeometryTolerance) ||
         (v >= a - GeometryTolerance && v <= b + GeometryTolerance);
}

}  // namespace

// Dropping the low 20 bits and allowing neighbouring keys makes the tolerance relative: a key step
// is about 2.3e-10 at 1.0 but about 0.00012 at 1,000,000. Two values whose upper exponent bits are
// all zero are extremely small and count as equal whatever their signs.
int NearlyEqual(double a, double b) {
  uint64_t ba = std::bit_cast<uint64_t>(a);
  uint64_t bb = std::bit_cast<uint64_t>(b);
  constexpr uint64_t kHighExponentBits = 0x7FULL << 56;
  if ((ba & kHighExponentBits) == 0 && (bb & kHighExponentBits) == 0) return 1;
  uint64_t ka = ba >> 20;
  uint64_t kb = bb >> 20;
  return ka == kb || ka + 1 == kb || kb + 1 == ka;
}

double Distance2D(const PlanePoint& p, const PlanePoint& q) {
  double dx = p.x - q.x;
  double dy = p.y - q.y;
  return std::sqrt(dx * dx + dy * dy);
}

double Slope(const PlanePoint& p0, const PlanePoint& p1) {
  if (std::fabs(p1.x - p0.x) < GeometryTolerance) return VerticalSlope;
  return (p1.y - p0.y) / (p1.x - p0.x);
}

// For a vertical line the answer is 0 and *b holds its x, not an intercept.
int LineThroughPoints(const PlanePoint& p0, const PlanePoint& p1, double* k, double* b) {
  if (std::fabs(p0.x - p1.x) < GeometryTolerance) {
    *k = VerticalSlope;
    *b = p0.x;
    return 0;
  }
  *k = (p1.y - p0.y) / (p1.x - p0.x);
  *b = p0.y - *k * p0.x;
  return 1;
}

int LineIntersection(const PlanePoint& p0, const PlanePoint& p1, const PlanePoint& p2,
                     const PlanePoint& p3, PlanePoint* x) {
  double k1, b1, k2, b2;
  LineThroughPoints(p0, p1, &k1, &b1);
  LineThroughPoints(p2, p3, &k2, &b2);
  // Two vertical lines also stop here, so below at most one is vertical and the other's k and b
  // are usable.
  if (std::fabs(k1 - k2) < GeometryTolerance) return 0;
  if (std::fabs(p0.x - p1.x) < GeometryTolerance) {
    *x = {p0.x, p0.x * k2 + b2};
  } else if (std::fabs(p2.x - p3.x) < GeometryTolerance) {
    *x = {p2.x, p2.x * k1 + b1};
  } else {
    double cx = (b2 - b1) / (k1 - k2);
    *x = {cx, cx * k1 + b1};
  }
  return 1;
}

int SegmentIntersection(const PlanePoint& a0, const PlanePoint& a1, const PlanePoint& b0,
                        const PlanePoint& b1, PlanePoint* x, unsigned char* parallel) {
  *parallel = 0;
  if (Coincide(a0, a1)) {
    *x = a0;
    return 0;
  }
  if (Coincide(b0, b1)) {
    *x = b0;
    return 0;
  }
  // Shared ends are tested before slopes, so collinear segments that touch end to end count as
  // meeting and are not reported parallel.
  if (Coincide(a0, b0) || Coincide(a0, b1)) {
    *x = a0;
    return 1;
  }
  if (Coincide(a1, b0) || Coincide(a1, b1)) {
    *x = a1;
    return 1;
  }
  if (std::fabs(Slope(a0, a1) - Slope(b0, b1)) < GeometryTolerance) {
    *parallel = 1;
    return 0;
  }
  // *x receives the crossing of the full lines even when the answer is 0; OffsetPolyline relies on
  // this for its mitres.
  LineIntersection(a0, a1, b0, b1, x);
  return OnSegment(a0, a1, *x) && OnSegment(b0, b1, *x);
}

// Nonzero means inside or on an edge, 0 outside. Edges above and below p add up when p is inside
// and cancel when it is not: in the counter-clockwise square from 0 to 4, (1,1) gets -2 and -2,
// while (1,-1) gets +2 and -2. The closing edge counts only if the list repeats its first vertex.
int32_t PointInRingCount(const PlanePoint& p, const PlanePoint* list, size_t count) {
  if (count < 2) return 0;
  int32_t winding = 0;
  PlanePoint a = list[0];
  for (size_t i = 1; i < count; ++i) {
    const PlanePoint& b = list[i];
    if (std::fabs(a.x - b.x) <= GeometryTolerance) {
      if (std::fabs(a.y - b.y) <= GeometryTolerance) continue;  // a repeated vertex: keep a
      if (std::fabs(a.x - p.x) <= GeometryTolerance && Between(p.y, a.y, b.y)) return 1;
    } else if ((a.x <= p.x && p.x <= b.x) || (b.x <= p.x && p.x <= a.x)) {
      // An edge that ends on the vertical through p counts half, so that
      // the two edges meeting there count once together.
      int32_t w =
          std::fabs(a.x - p.x) <= GeometryTolerance || std::fabs(b.x - p.x) <= GeometryTolerance
              ? 1
              : 2;
      double dx = b.x - a.x;
      double dy = b.y - a.y;
      double c = (p.y - a.y) * dx - (p.x - a.x) * dy;
      double squared = dx * dx + dy * dy;
      if (squared > GeometryTolerance && std::fabs(c * c / squared) < GeometryTolerance) return 1;
      winding += c > GeometryTolerance ? -w : w;
    }
    a = b;
  }
  return winding;
}

// Both points lie beside p0, left and right of the direction to p1: from (0,0) to (3,4) with *d =
// 5, left is (-4,3) and right (4,-3). For the left point beside p1, swap the ends and take right.
int PerpendicularPoints(const PlanePoint& p0, const PlanePoint& p1, const double* d,
                        PlanePoint* left, PlanePoint* right) {
  if (NearlyEqual(p0.x, p1.x)) {
    double side = p0.y > p1.y ? *d : -*d;
    *left = {p0.x + side, p0.y};
    *right = {p0.x - side, p0.y};
  } else if (!NearlyEqual(p0.y, p1.y)) {
    // The direction comes from single-precision coordinates, as the
    // display computes it.
    double dx = static_cast<double>(static_cast<float>(p1.x)) -
                static_cast<double>(static_cast<float>(p0.x));
    double dy = static_cast<double>(static_cast<float>(p1.y)) -
                static_cast<double>(static_cast<float>(p0.y));
    double length = std::sqrt(dx * dx + dy * dy);
    double cosine = dx / length;
    double sine = dy / length;
    *left = {p0.x - *d * sine, p0.y + *d * cosine};
    *right = {p0.x + *d * sine, p0.y - *d * cosine};
  } else {
    double side = p0.x > p1.x ? -*d : *d;
    *left = {p0.x, p0.y + side};
    *right = {p0.x, p0.y - side};
  }
  return 1;
}

void RotatePoint(PlanePoint* p, const PlanePoint& c, double radians) {
  if (std::fabs(radians) < GeometryTolerance) return;
  // Both offsets are taken before p changes, since y also needs the old x. Positive angles turn x
  // towards y.
  double dx = p->x - c.x;
  double dy = p->y - c.y;
  double cosine = std::cos(radians);
  double sine = std::sin(radians);
  p->x = cosine * dx - sine * dy + c.x;
  p->y = cosine * dy + sine * dx + c.y;
}

void RotatePointDegrees(PlanePoint* p, const PlanePoint& c, double degrees) {
  RotatePoint(p, c, degrees * kDegToRad);
}

}  // namespace korvath_map
