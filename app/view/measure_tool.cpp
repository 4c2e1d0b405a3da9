/*
 * Measures paths and rings of sketch vertices, in degrees or in plane metres. One path loop and
 * one area sum serve both kinds: the public methods choose the distance function and, for degrees,
 * the cosine that flattens longitudes. That cosine is taken once from the first vertex and used
 * for the whole figure, so starting from another vertex can change the result slightly.
 */
#include "measure_tool.h"

#include <cmath>

namespace {

// Longitude/latitude distances run on a plane whose x is shrunk by the
// cosine of the first vertex's latitude: metres per degree along a meridian.
constexpr double kMetresPerDegree = 111320.69507081911;
constexpr double kRadiansPerDegree = 0.017453292519943278;
// Square metres per square degree at the equator.
constexpr double kSquareMetresPerSquareDegree = 12392029030.466246;

// At latitude 60 the cosine is 0.5, so one degree of longitude measures about 55660 m and one of
// latitude about 111321 m.
double LonLatDistance(const SketchVertex& a, const SketchVertex& b, double cosine) {
  return std::hypot((a.x - b.x) * cosine, a.y - b.y) * kMetresPerDegree;
}

// The unnamed cosine is ignored; it is there so that both functions fit the Distance pointer type.
double PlaneDistance(const SketchVertex& a, const SketchVertex& b, double) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

using Distance = double (*)(const SketchVertex&, const SketchVertex&, double);

double PathLength(const std::vector<SketchVertex>& points, Distance distance, double cosine) {
  double length = 0;
  for (std::size_t i = 1; i < points.size(); ++i)
    length += distance(points[i - 1], points[i], cosine);
  return length;
}

// Twice the signed area of the closed ring in its own units.
double ShoelaceSum(const std::vector<SketchVertex>& points) {
  double sum = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const SketchVertex& a = points[i];
    // The remainder joins the last vertex back to the first. A ring that already repeats its first
    // vertex gains a term of 0. The square (0,0), (10,0), (10,10), (0,10) sums to -200, which the
    // callers halve and make positive: 100.
    const SketchVertex& b = points[(i + 1) % points.size()];
    sum += a.y * b.x - a.x * b.y;
  }
  return sum;
}

double FirstLatitudeCosine(const std::vector<SketchVertex>& points) {
  // An empty path has no first vertex to read; 1.0 lets PathLength go on to return 0.
  return points.empty() ? 1.0 : std::cos(points.front().y * kRadiansPerDegree);
}

}  // namespace

double CMeasureTool::PathLengthLonLat(const std::vector<SketchVertex>& points) {
  return PathLength(points, LonLatDistance, FirstLatitudeCosine(points));
}

double CMeasureTool::PathLengthPlane(const std::vector<SketchVertex>& points) {
  return PathLength(points, PlaneDistance, 1.0);
}

void CMeasureTool::AreaPerimeterLonLat(const std::vector<SketchVertex>& points, double& area,
                                       double& perimeter) {
  if (points.size() < 3) return;
  const double cosine = FirstLatitudeCosine(points);
  // PathLength measures the open path, so the edge from the last vertex to the first is added
  // here.
  perimeter = PathLength(points, LonLatDistance, cosine) +
              LonLatDistance(points.back(), points.front(), cosine);
  // The cosine enters once, since only the x axis is shrunk.
  area = std::fabs(ShoelaceSum(points) * 0.5 * cosine * kSquareMetresPerSquareDegree);
}

void CMeasureTool::AreaPerimeterPlane(const std::vector<SketchVertex>& points, double& area,
                                      double& perimeter) {
  if (points.size() < 3) return;
  perimeter =
      PathLength(points, PlaneDistance, 1.0) + PlaneDistance(points.back(), points.front(), 1.0);
  area = std::fabs(ShoelaceSum(points) * 0.5);
}
