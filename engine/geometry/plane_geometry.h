#pragma once
// Stateless helpers on points of the plane: distance, slope and line of
// two points, crossings of lines and segments, the winding count of a
// point against a closed point list, the points beside a segment, and
// rotation. Only x and y are looked at.

#include <cstddef>

#include "itf_geometry.h"

namespace korvath_map {

// 16 bytes, no padding: the element of point lists of the plane helpers.
struct PlanePoint {
  double x;
  double y;
};

// Absolute tolerance in coordinate units: two points coincide when both
// differences are below it.
constexpr double GeometryTolerance = 1e-14;
// The slope given for a vertical line.
constexpr double VerticalSlope = -999999.0;

inline PlanePoint AsPlane(const Gis_PointXYZ& p) { return {p.x, p.y}; }

// Equality up to about 32 significant bits (top 44 bits of the patterns
// equal or one apart); values below 2^-1006 are all equal.
int NearlyEqual(double a, double b);
double Distance2D(const PlanePoint& p, const PlanePoint& q);
double Slope(const PlanePoint& p0, const PlanePoint& p1);
// The line y = k x + b through the points: 1; a vertical pair gives 0 with
// k = VerticalSlope and b = p0.x.
int LineThroughPoints(const PlanePoint& p0, const PlanePoint& p1, double* k, double* b);
// The crossing of the lines p0-p1 and p2-p3: 1; 0 and x untouched when parallel.
int LineIntersection(const PlanePoint& p0, const PlanePoint& p1, const PlanePoint& p2,
                     const PlanePoint& p3, PlanePoint* x);
// 1 when segments a0-a1 and b0-b1 meet. After the shared-endpoint and
// parallel tests x holds the crossing of the two lines whatever the answer.
int SegmentIntersection(const PlanePoint& a0, const PlanePoint& a1, const PlanePoint& b0,
                        const PlanePoint& b1, PlanePoint* x, unsigned char* parallel);
// 0 outside, 1 on the boundary, otherwise non-zero (-4 inside a simple
// counter-clockwise ring, +4 inside a clockwise one). The list must be
// closed: there is no edge from the last point back to the first.
int32_t PointInRingCount(const PlanePoint& p, const PlanePoint* list, size_t count);
// The points at distance d from p0 to the left and right of p0 -> p1: 1.
int PerpendicularPoints(const PlanePoint& p0, const PlanePoint& p1, const double* d,
                        PlanePoint* left, PlanePoint* right);
// Turns p about c; positive angles turn counter-clockwise.
void RotatePoint(PlanePoint* p, const PlanePoint& c, double radians);
void RotatePointDegrees(PlanePoint* p, const PlanePoint& c, double degrees);

}  // namespace korvath_map
