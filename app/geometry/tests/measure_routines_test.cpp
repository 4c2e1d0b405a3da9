// The measuring routines: hand-computed lengths, areas and bearings, the
// plane case on the engine's own geometries, bad input measuring nothing,
// and the geodetic and projected results held against GeographicLib's
// and PROJ's command-line tools on fixed-seed random cases.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine_binding/engine_binding.h"
#include "geo_mercator.h"
#include "geometry/measure_routines.h"
#include "geometry/measure_tool.h"
#include "itf_points.h"
#include "peer_program.h"

namespace {

using namespace korvath_map;
using Points = CMeasureTool::Points;

// Hand value: 0.01 degree at the equator, cosine 1.
constexpr double kHundredthDegree = 1113.2069507081911;

double PlaneArea(const Points& points, int unitCode) {
  double area = 0, perimeter = 0;
  CMeasureTool::AreaPerimeterPlane(points, unitCode, area, perimeter);
  return area;
}

TEST(MeasureRoutines, HandComputedValues) {
  const Points equator = {{0, 0, 0}, {0.01, 0, 0}};
  EXPECT_NEAR(CalcGeoDistance(equator[0], equator[1], 1.0), kHundredthDegree, 1e-9);
  EXPECT_NEAR(CMeasureTool::PathLengthLonLat(equator), kHundredthDegree, 1e-9);
  Points mercator = equator;
  for (Gis_PointXYZ& p : mercator) LonLatToMercator(p.x, p.y, p.x, p.y);
  EXPECT_NEAR(CMeasureTool::PathLengthMercator(mercator), kHundredthDegree, 1e-6);
  // The longitude shrinks with the first point's latitude, 60 degrees: half.
  EXPECT_NEAR(CalcPolylineLength({{10, 60, 0}, {10.02, 60, 0}}), kHundredthDegree, 1e-6);
  // An open path: a triangle's three taps give two sides, not three.
  const Points triangle = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
  EXPECT_NEAR(CMeasureTool::PathLengthPlane(triangle, 1), 7.0, 1e-12);
  EXPECT_NEAR(CMeasureTool::PathLengthLonLat({{0, 0, 0}, {0.03, 0, 0}, {0.03, 0.04, 0}}),
              7 * kHundredthDegree, 1e-6);
  // The area takes its own degree-to-radian factor: at 60 degrees a square
  // of 0.01 degree is 619601.4202 m², where the distances' factor would
  // give 619601.4515.
  double area = 0, perimeter = 0;
  CMeasureTool::AreaPerimeterLonLat({{0, 60, 0}, {0.01, 60, 0}, {0.01, 60.01, 0}, {0, 60.01, 0}},
                                    area, perimeter);
  EXPECT_NEAR(area, 619601.4202498175, 3e-3);
}

TEST(MeasureRoutines, PlaneResultsAreScaledByTheUnitCode) {
  const struct {
    int unitCode;
    double factor;
  } units[] = {{1, 1.0}, {2, 1000.0}, {3, 0.01}, {4, 0.001}, {0, 0}, {5, 0}, {-1, 0}, {9, 0}};
  const Points path = {{10, 20, 0}, {11.5, 20, 0}};
  const Points square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  for (const auto& u : units) {
    SCOPED_TRACE(u.unitCode);
    EXPECT_EQ(MetresFactor(u.unitCode), u.factor);
    EXPECT_DOUBLE_EQ(CMeasureTool::PathLengthPlane(path, u.unitCode), 1.5 * u.factor);
    double area = -1, perimeter = -1;
    CMeasureTool::AreaPerimeterPlane(square, u.unitCode, area, perimeter);
    EXPECT_DOUBLE_EQ(area, u.factor * u.factor);
    EXPECT_DOUBLE_EQ(perimeter, 4 * u.factor);
  }
}

TEST(MeasureRoutines, AnAreaIsTheSameWhicheverWayRoundItWasTapped) {
  const Points clockwise = {{0, 0, 0}, {0, 0.02, 0}, {0.01, 0.02, 0}, {0.01, 0, 0}};
  const Points counter(clockwise.rbegin(), clockwise.rend());
  double cwArea = 0, cwPerimeter = 0, ccwArea = 0, ccwPerimeter = 0;
  CMeasureTool::AreaPerimeterLonLat(clockwise, cwArea, cwPerimeter);
  CMeasureTool::AreaPerimeterLonLat(counter, ccwArea, ccwPerimeter);
  // At the equator the area is that of the square degree scaled down.
  EXPECT_NEAR(cwArea, 0.0002 * 12392029030.466246, 1e-3);
  EXPECT_DOUBLE_EQ(ccwArea, cwArea);
  EXPECT_NEAR(cwPerimeter, 6 * kHundredthDegree, 1e-6);
  EXPECT_DOUBLE_EQ(ccwPerimeter, cwPerimeter);
  EXPECT_NEAR(PlaneArea(clockwise, 1), 0.0002, 1e-15);
  EXPECT_NEAR(PlaneArea(counter, 1), 0.0002, 1e-15);
}

// Rows: the first and second tap and the bearing of the first seen from
// the second.
TEST(MeasureRoutines, Bearings) {
  // The step from the first tap to the second whose atan2, in (-180, 180],
  // the bearing's own factor turns into `degrees`.
  const auto step = [](double degrees) {
    const double radians = degrees / 57.29577791868204;
    return Gis_PointXYZ{std::sin(radians), std::cos(radians), 0};
  };
  const struct {
    const char* name;
    Gis_PointXYZ first, second;
    double bearing;
  } cases[] = {
      {"first north", {5, 9, 0}, {5, 2, 0}, 0},
      {"on it", {5, 2, 0}, {5, 2, 0}, 0},
      {"first south", {5, 2, 0}, {5, 9, 0}, 180},
      {"first east", {9, 5, 0}, {2, 5, 0}, 90},
      {"first west", {2, 5, 0}, {9, 5, 0}, 270},
      {"within the axis tolerance", {5 + 9e-6, 9, 0}, {5, 2, 0}, 0},
      // t = -134.3 + 360 = 225.7: the half-turn keeps the fraction.
      {"t 225.7", {0, 0, 0}, step(225.7 - 360), 45.7},
      {"t 10.25", {0, 0, 0}, step(10.25), 190.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(CalcBearing(c.first, c.second), c.bearing, 1e-9);
  }
}

TEST(MeasureRoutines, TheEngineGeometriesHoldThePointsAndGiveThemBack) {
  const Points points = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
  Gis_ObjPtr<ITF_Polyline> line = BuildPolyline(points);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->GetPartCount(), 1u);
  const std::vector<Gis_PointXYZ> lineVertices = GetGeometryVertices(line.get());
  ASSERT_EQ(lineVertices.size(), 3u);
  EXPECT_EQ(lineVertices[2].y, 3);
  Gis_ObjPtr<ITF_Polygon> area = BuildPolygon(points);
  ASSERT_TRUE(area);
  const std::vector<Gis_PointXYZ> ringVertices = GetGeometryVertices(area.get());
  // The ring is closed by the first point once more.
  ASSERT_EQ(ringVertices.size(), 4u);
  EXPECT_EQ(ringVertices[3].x, 0);
  EXPECT_EQ(ringVertices[3].y, 0);
  double size = 0;
  area->GetArea(&size);
  EXPECT_DOUBLE_EQ(std::fabs(size), 6);
  // Other kinds have no vertices here.
  Gis_ObjPtr<ITF_Point> point;
  ASSERT_TRUE(CreateEngineObjectAs(L"Gis_Point", L"ITF_Point", point));
  EXPECT_TRUE(GetGeometryVertices(point.get()).empty());
  EXPECT_TRUE(GetGeometryVertices(nullptr).empty());
}

// Too few points for the figure measure 0 and build nothing; the
// geodetic area leaves what the caller set.
TEST(MeasureRoutines, TooFewPointsMeasureNothing) {
  const Points one = {{117, 31, 0}};
  const Points two = {{117, 31, 0}, {117.01, 31, 0}};
  for (const Points& points : {Points{}, one}) {
    EXPECT_EQ(CMeasureTool::PathLengthLonLat(points), 0);
    EXPECT_EQ(CMeasureTool::PathLengthMercator(points), 0);
    EXPECT_EQ(CMeasureTool::PathLengthPlane(points, 1), 0);
    EXPECT_FALSE(BuildPolyline(points));
  }
  for (const Points& points : {Points{}, one, two}) {
    double area = 0, perimeter = 0;
    CMeasureTool::AreaPerimeterLonLat(points, area, perimeter);
    CMeasureTool::AreaPerimeterMercator(points, area, perimeter);
    EXPECT_EQ(area, 0);
    EXPECT_EQ(perimeter, 0);
    EXPECT_EQ(PlaneArea(points, 1), 0);
    EXPECT_FALSE(BuildPolygon(points));
  }
}

// Without the engine no geometry is made: the plane case gives 0.
TEST(MeasureRoutines, WithoutTheEngineThePlaneCaseMeasuresNothing) {
  EngineBinding::Unload();
  const Points square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  EXPECT_FALSE(BuildPolyline(square));
  EXPECT_FALSE(BuildPolygon(square));
  EXPECT_EQ(CMeasureTool::PathLengthPlane(square, 1), 0);
  double area = 5, perimeter = 5;
  CMeasureTool::AreaPerimeterPlane(square, 1, area, perimeter);
  EXPECT_EQ(area, 0);
  EXPECT_EQ(perimeter, 0);
  EngineBinding::Load();
}

// Random small figures between latitudes -60 and 60, fixed seed.
class AgainstReferenceTools : public ::testing::Test {
 protected:
  static constexpr int kCases = 30;
  // A path of `count` random steps of up to `reach` degrees on each axis.
  Points RandomPath(int count, double reach) {
    std::uniform_real_distribution<double> step(-reach, reach);
    Points points{RandomPlace()};
    for (int i = 0; i < count; ++i) {
      const Gis_PointXYZ& last = points.back();
      points.push_back({last.x + step(random), last.y + step(random), 0});
    }
    return points;
  }
  // `count` points counter-clockwise round a random place, each at its own
  // distance of up to `reach` degrees.
  Points RandomRing(int count, double reach) {
    std::uniform_real_distribution<double> radius(reach / 4, reach);
    const Gis_PointXYZ centre = RandomPlace();
    Points points;
    for (int i = 0; i < count; ++i) {
      const double angle = 2 * M_PI * (i + 0.5) / count;
      const double r = radius(random);
      points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle), 0});
    }
    return points;
  }
  Gis_PointXYZ RandomPlace() {
    std::uniform_real_distribution<double> lon(-179, 179), lat(-60, 60);
    return {lon(random), lat(random), 0};
  }
  static std::string Number(double value) {
    std::ostringstream text;
    text.precision(12);
    text << value;
    return text.str();
  }
  static std::string Line(double a, double b) { return Number(a) + ' ' + Number(b); }

  std::mt19937 random{20261215};
};

TEST_F(AgainstReferenceTools, GeodeticPathLengthsAgreeWithGeodSolve) {
  for (int i = 0; i < kCases; ++i) {
    // Steps of up to 0.004 degree: paths of up to about 2 km.
    const Points path = RandomPath(4, 0.004);
    std::string input;
    for (size_t k = 1; k < path.size(); ++k)
      input += Line(path[k - 1].y, path[k - 1].x) + ' ' + Line(path[k].y, path[k].x) + '\n';
    const ombrix_test::ProgramRun run = ombrix_test::RunProgram({"GeodSolve", "-i"}, input);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::istringstream rows(run.output);
    double azimuth1 = 0, azimuth2 = 0, distance = 0, reference = 0;
    while (rows >> azimuth1 >> azimuth2 >> distance) reference += distance;
    ASSERT_GT(reference, 0) << input;
    EXPECT_NEAR(CMeasureTool::PathLengthLonLat(path), reference, reference * 0.01) << input;
  }
}

TEST_F(AgainstReferenceTools, GeodeticAreasAgreeWithPlanimeter) {
  for (int i = 0; i < kCases; ++i) {
    const Points ring = RandomRing(5, 0.01);
    std::string input;
    for (const Gis_PointXYZ& p : ring) input += Line(p.y, p.x) + '\n';
    const ombrix_test::ProgramRun run = ombrix_test::RunProgram({"Planimeter"}, input);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::istringstream row(run.output);
    int count = 0;
    double perimeter = 0, reference = 0;
    ASSERT_TRUE(row >> count >> perimeter >> reference) << run.output;
    double area = 0, length = 0;
    CMeasureTool::AreaPerimeterLonLat(ring, area, length);
    EXPECT_NEAR(area, std::fabs(reference), std::fabs(reference) * 0.015) << input;
    EXPECT_NEAR(length, perimeter, perimeter * 0.01) << input;
  }
}

// The projected bearing against the same points projected by PROJ onto the
// transverse Mercator about the first point's longitude.
TEST_F(AgainstReferenceTools, ProjectedBearingsAgreeWithProj) {
  for (int i = 0; i < kCases; ++i) {
    const Points pair = RandomPath(1, 0.05);
    const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
        {"cct", "-d", "9", "+proj=tmerc", "+ellps=WGS84", "+k=1", "+x_0=500000",
         "+lon_0=" + Number(pair[0].x)},
        Line(pair[0].x, pair[0].y) + " 0 0\n" + Line(pair[1].x, pair[1].y) + " 0 0\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::istringstream rows(run.output);
    Gis_PointXYZ a{}, b{};
    double z = 0, t = 0;
    ASSERT_TRUE(rows >> a.x >> a.y >> z >> t >> b.x >> b.y) << run.output;
    EXPECT_NEAR(CMeasureTool::BearingProjected(pair[0], pair[1]), CalcBearing(a, b), 1e-4);
  }
}

}  // namespace
