// Parameter estimation from control points: one-point translation, four
// plane parameters and seven Bursa-Wolf parameters, the last against
// targets made by PROJ's own pipeline.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "geodesy/coord_transform.h"
#include "geodesy/packed_angle.h"
#include "platform_debug.h"
#include "reference_tool.h"
#include "target_transform.h"

namespace {
constexpr double kArcSecond = 4.84813681109536e-6;  // radians
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The source point's plane position (north, east) as the four-parameter
// estimate takes it.
void SourcePlane(const CCoordTransform& t, const ControlPoint& p, double& x, double& y) {
  // Without a projection the plane is simply latitude and longitude in decimal degrees, unpacked
  // from B and L. With one, the point is projected on the source ellipsoid, not the target's, so
  // the four parameters also absorb the difference between the two ellipsoids.
  ProjectionParam proj;
  t.GetProjParam(proj);
  if (proj.kind == kProjectionNone) {
    x = DmsToDegrees(p.B);
    y = DmsToDegrees(p.L);
  } else {
    t.GaussForward(kSourceEllipsoid, p.B, p.L, x, y);
  }
}

// Compares exactly, without a tolerance: it serves where parameters must be untouched or come out
// as the precise identity.
void ExpectSameFour(const FourParams& a, const FourParams& b, const char* what) {
  EXPECT_EQ(a.dx, b.dx) << what;
  EXPECT_EQ(a.dy, b.dy) << what;
  EXPECT_EQ(a.a, b.a) << what;
  EXPECT_EQ(a.b, b.b) << what;
}

void ExpectSameSeven(const SevenParams& a, const SevenParams& b, const char* what) {
  const double x[] = {a.dx, a.dy, a.dz, a.rx, a.ry, a.rz, a.scale};
  const double y[] = {b.dx, b.dy, b.dz, b.rx, b.ry, b.rz, b.scale};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(x[i], y[i]) << what << " [" << i << "]";
}

// Distinct values unlike a fresh transform's, so that a refused estimate which reset or partly
// overwrote the parameters would be noticed.
const FourParams kEarlierFour{12, -7, 2e-6, 1 + 1e-6};
const SevenParams kEarlierSeven{1, 2, 3, 1e-6, 2e-6, 3e-6, 1 + 4e-6};

TEST(FourParameters, TargetsOnTheSourcePlaneGiveNoChange) {
  for (int32_t kind : {kProjectionGauss, kProjectionNone}) {
    CCoordTransform t = Target(kEllipsoidXian1980, kind);
    std::vector<ControlPoint> points = {Point(116.391, 39.907, 44, 0, 0, 0),
                                        Point(117.2, 39.1, 5, 0, 0, 0)};
    // The point's own source plane position is written into its target fields. With no difference
    // left to fit, the result must be exactly no shift, b = 0 and a = 1, and both residuals
    // exactly 0.
    for (ControlPoint& p : points) SourcePlane(t, p, p.north, p.east);
    std::vector<double> residuals;
    ASSERT_EQ(t.EstimateParams(points, residuals), kEstimateOk) << kind;
    ExpectSameFour(t.GetFourParams(), FourParams{0, 0, 0, 1}, "identity");
    EXPECT_EQ(residuals, std::vector<double>(2, 0.0)) << kind;
  }
}

// Each point gives two equations for four unknowns, so one point is too few, and copies of it add
// rows without adding information. An empty list has its own result code. In each case both the
// earlier parameters and the caller's residuals must survive.
TEST(FourParameters, RefusesTooFewOrDegeneratePoints) {
  const ControlPoint a = Point(116.391, 39.907, 44, 4419000.5, 449000.25, 40);
  struct Case {
    const char* what;
    std::vector<ControlPoint> points;
    int result;
  };
  const Case cases[] = {
      {"none", {}, kEstimateNoPoints},
      {"one", {a}, kEstimateUnsolvable},
      {"two identical", {a, a}, kEstimateUnsolvable},
      {"three identical", {a, a, a}, kEstimateUnsolvable},
      {"not finite", {a, Point(117, kNaN, 0, 1, 2, 0), a}, kEstimateUnsolvable},
  };
  for (int32_t kind : {kProjectionGauss, kProjectionNone})
    for (const Case& c : cases) {
      CCoordTransform t = Target(kEllipsoidBeijing1954, kind);
      t.SetFourParams(kEarlierFour);
      std::vector<double> residuals = {3.5};
      EXPECT_EQ(t.EstimateParams(c.points, residuals), c.result) << c.what << " " << kind;
      ExpectSameFour(t.GetFourParams(), kEarlierFour, c.what);
      EXPECT_EQ(residuals, std::vector<double>{3.5}) << c.what;
    }
}

// Twenty points through a known similarity: the estimate recovers it; with
// the targets disturbed, each residual is the planar distance left by the
// new parameters, and the disturbances of a least-squares fit with free
// translations sum to zero in each axis.
TEST(FourParameters, RecoversAKnownSimilarity) {
  const double scale = 1 + 3e-5, angle = 12 * kArcSecond;
  // The last two parameters are the scale times the sine and the cosine of the rotation, here for
  // 30 parts per million and 12 arc seconds.
  const FourParams known{312.5, -487.25, scale * std::sin(angle), scale * std::cos(angle)};
  CCoordTransform t = Target(kEllipsoidBeijing1954, kProjectionGauss);
  // The copy shares the ellipsoid and projection but holds the known parameters and produces the
  // targets; t itself is not given them and has to find them from the points.
  CCoordTransform similarity = t;
  similarity.SetFourParams(known);

  std::mt19937 random(20);
  std::uniform_real_distribution<double> lon(116.5, 117.5), lat(39.5, 40.5), wobble(-0.05, 0.05);
  std::vector<ControlPoint> exact, disturbed;
  for (int i = 0; i < 20; ++i) {
    ControlPoint p = Point(lon(random), lat(random), 50, 0, 0, 0);
    double x, y;
    SourcePlane(t, p, x, y);
    similarity.PlaneSimilarity(x, y, p.north, p.east);
    // The exact point is stored before the disturbance is added, so both lists share their source
    // positions and differ only in the targets.
    exact.push_back(p);
    p.north += wobble(random);
    p.east += wobble(random);
    disturbed.push_back(p);
  }

  std::vector<double> residuals;
  ASSERT_EQ(t.EstimateParams(exact, residuals), kEstimateOk);
  const FourParams& got = t.GetFourParams();
  // The tolerances belong together: an error of 1e-12 in a, multiplied by a northing of about 4.4
  // million metres, moves the shift by about 4.4e-6 m, which is why dx and dy are allowed 1e-5.
  EXPECT_NEAR(got.a, known.a, 1e-12);
  EXPECT_NEAR(got.b, known.b, 1e-12);
  EXPECT_NEAR(got.dx, known.dx, 1e-5);
  EXPECT_NEAR(got.dy, known.dy, 1e-5);
  ASSERT_EQ(residuals.size(), exact.size());
  for (double r : residuals) EXPECT_LT(r, 1e-6);

  ASSERT_EQ(t.EstimateParams(disturbed, residuals), kEstimateOk);
  ASSERT_EQ(residuals.size(), disturbed.size());
  double sumNorth = 0, sumEast = 0, largest = 0;
  for (size_t i = 0; i < disturbed.size(); ++i) {
    double x, y, north, east;
    SourcePlane(t, disturbed[i], x, y);
    t.PlaneSimilarity(x, y, north, east);
    const double dn = disturbed[i].north - north, de = disturbed[i].east - east;
    EXPECT_NEAR(residuals[i], std::hypot(dn, de), 1e-9);
    sumNorth += dn;
    sumEast += de;
    largest = std::max(largest, residuals[i]);
  }
  EXPECT_NEAR(sumNorth, 0, 1e-6);
  EXPECT_NEAR(sumEast, 0, 1e-6);
  // The lower bound shows that the disturbances really reached the residuals. The upper one leaves
  // room above sqrt(0.05^2 + 0.05^2), about 0.071 m, the largest disturbance a point can get.
  EXPECT_GT(largest, 0.01);
  EXPECT_LT(largest, 0.1);
}

// Twenty WGS 84 points over 5 by 5 degrees around the meridian 117 carried
// to Beijing 1954 Gauss-Krueger by PROJ (cart, helmert in the coordinate-
// frame convention, inverse cart, tmerc): the estimate recovers the
// parameters PROJ was given.
TEST(SevenParameters, RecoversParametersFromProjTargets) {
  std::mt19937 random(54);
  std::uniform_real_distribution<double> lon(114.5, 119.5), lat(35, 40), height(0, 2000);
  std::vector<ControlPoint> points;
  std::ostringstream input;
  input.precision(17);
  for (int i = 0; i < 20; ++i) {
    points.push_back(Point(lon(random), lat(random), height(random), 0, 0, 0));
    // B and L are packed angles while cct expects decimal degrees, longitude before latitude,
    // followed by the height and a time of 0.
    input << DmsToDegrees(points.back().L) << ' ' << DmsToDegrees(points.back().B) << ' '
          << points.back().H << " 0\n";
  }
  const auto ref = RunReferenceTool(
      ArgvOf("/usr/bin/cct -d 6 +proj=pipeline +step +proj=cart +ellps=WGS84 +step +proj=helmert "
             "+x=100 +y=-50 +z=30 +rx=10 +ry=10 +rz=10 +s=5 +convention=coordinate_frame "
             "+step +inv +proj=cart +ellps=krass +step +proj=tmerc +lon_0=117 +x_0=500000 "
             "+ellps=krass"),
      input.str());
  ASSERT_EQ(ref.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    // PROJ returns the easting first, so column 0 goes to east and column 1 to north; swapping
    // them would put the points far outside the projection zone.
    points[i].east = ref[i][0];
    points[i].north = ref[i][1];
    points[i].h = ref[i][2];
  }

  CCoordTransform t = Target(kEllipsoidBeijing1954, kProjectionGauss);
  std::array<double, 7> sigmas{};
  std::vector<double> observationSigmas;
  ASSERT_EQ(t.EstimateSevenParams(points, sigmas, observationSigmas), 1);
  const SevenParams& p = t.GetSevenParams();
  EXPECT_NEAR(p.dx, 100, 0.01);
  EXPECT_NEAR(p.dy, -50, 0.01);
  EXPECT_NEAR(p.dz, 30, 0.01);
  // PROJ was given rotations in arc seconds and the scale in parts per million, whereas the
  // transform keeps radians and a factor near 1, so both are converted before comparing.
  EXPECT_NEAR(p.rx / kArcSecond, 10, 0.01);
  EXPECT_NEAR(p.ry / kArcSecond, 10, 0.01);
  EXPECT_NEAR(p.rz / kArcSecond, 10, 0.01);
  EXPECT_NEAR((p.scale - 1) * 1e6, 5, 0.01);

  // The caller's deviations in the unknowns' order (dx, dy, dz, scale,
  // rx, ry, rz); the instance's in the parameters' order.
  const double* kept = t.GetSevenSigmas();
  // Maps the instance's order to the caller's: the scale is last in the instance but fourth for
  // the caller, so kept[6] equals sigmas[3] and the rotations kept[3] to kept[5] equal sigmas[4]
  // to sigmas[6].
  const int callerIndex[7] = {0, 1, 2, 4, 5, 6, 3};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(kept[i], sigmas[callerIndex[i]]) << i;
    EXPECT_GT(sigmas[i], 0) << i;
  }
  EXPECT_EQ(observationSigmas.size(), 3 * points.size());
}

TEST(SevenParameters, PureTranslation) {
  CCoordTransform t = Target(kEllipsoidXian1980, kProjectionNone);
  const double shift[3] = {-85.3, 120.7, 64.1};
  std::vector<ControlPoint> points = {Point(116.391, 39.907, 44.5, 0, 0, 0),
                                      Point(118.7969, 32.0603, 12, 0, 0, 0),
                                      Point(114.5, 22.5, 830, 0, 0, 0)};
  for (ControlPoint& p : points) {
    double X, Y, Z, B, L;
    t.GeodeticToGeocentric(kSourceEllipsoid, p.B, p.L, p.H, X, Y, Z);
    // Each source position is shifted in geocentric space and turned back into a geodetic one on
    // the target ellipsoid; the height goes straight into the point. As there is no projection,
    // the packed B and L are then stored as decimal degrees, latitude in north and longitude in
    // east.
    ASSERT_TRUE(t.GeocentricToGeodetic(kTargetEllipsoid, X + shift[0], Y + shift[1], Z + shift[2],
                                       B, L, p.h));
    p.north = DmsToDegrees(B);
    p.east = DmsToDegrees(L);
  }
  std::array<double, 7> sigmas{};
  std::vector<double> observationSigmas;
  ASSERT_EQ(t.EstimateSevenParams(points, sigmas, observationSigmas), 1);
  const SevenParams& p = t.GetSevenParams();
  EXPECT_NEAR(p.dx, shift[0], 1e-6);
  EXPECT_NEAR(p.dy, shift[1], 1e-6);
  EXPECT_NEAR(p.dz, shift[2], 1e-6);
  EXPECT_NEAR(p.rx, 0, 1e-12);
  EXPECT_NEAR(p.ry, 0, 1e-12);
  EXPECT_NEAR(p.rz, 0, 1e-12);
  EXPECT_NEAR(p.scale, 1, 1e-12);
  // The observation deviations are sigma0 times the root of the diagonal
  // of the hat matrix, whose trace is the number of unknowns.
  ASSERT_EQ(observationSigmas.size(), 9u);
  // With a trace of 7 the squares sum to 7 * sigma0^2, so the root of sumSquares / 7 is sigma0
  // itself, which must nearly vanish for targets made by an exact shift.
  double sumSquares = 0;
  for (double s : observationSigmas) sumSquares += s * s;
  EXPECT_LT(std::sqrt(sumSquares / 7), 1e-6);
}

// Three equations per point make two points too few, 6 against 7 unknowns, while three copies of
// one point give nine equations that repeat the same three. The last case has a source height that
// is not a number.
TEST(SevenParameters, RefusesTooFewOrSingularPoints) {
  const ControlPoint a = Point(116.391, 39.907, 44.5, 4419000.5, 449000.25, 40);
  const ControlPoint b = Point(118.7969, 32.0603, 12, 3550000, 670000, 10);
  struct Case {
    const char* what;
    std::vector<ControlPoint> points;
  };
  const Case cases[] = {
      {"two points", {a, b}},
      {"three identical", {a, a, a}},
      {"not finite", {a, b, Point(117, 30, kNaN, 3320000, 500000, 0)}},
  };
  for (const Case& c : cases) {
    CCoordTransform t = Target(kEllipsoidBeijing1954, kProjectionGauss);
    t.SetSevenParams(kEarlierSeven);
    std::array<double, 7> sigmas;
    // Marker values of -1 cannot be real deviations, so they show that a refusal leaves the
    // caller's arrays alone; the deviations kept by the instance stay at 0.
    sigmas.fill(-1);
    std::vector<double> observationSigmas = {-1};
    EXPECT_EQ(t.EstimateSevenParams(c.points, sigmas, observationSigmas), 0) << c.what;
    ExpectSameSeven(t.GetSevenParams(), kEarlierSeven, c.what);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(sigmas[i], -1) << c.what;
      EXPECT_EQ(t.GetSevenSigmas()[i], 0) << c.what;
    }
    EXPECT_EQ(observationSigmas, std::vector<double>{-1}) << c.what;
  }
}

TEST(SevenParameters, DumpsTheSystemToTheDebugOutput) {
  CCoordTransform t = Target(kEllipsoidBeijing1954, kProjectionGauss);
  const std::vector<ControlPoint> points = {Point(116.391, 39.907, 44.5, 4419000.5, 449000.25, 40),
                                            Point(118.7969, 32.0603, 12, 3550000, 670000, 10),
                                            Point(115, 37, 300, 4096000, 322000, 290)};
  std::array<double, 7> sigmas;
  std::vector<double> observationSigmas;
  std::wstring debugOutput;
  SetDebugOutputSink(
      [](const wchar_t* text, void* out) { *static_cast<std::wstring*>(out) += text; },
      &debugOutput);
  const int estimated = t.EstimateSevenParams(points, sigmas, observationSigmas);
  // The sink is removed before the first assertion, because a failing ASSERT returns from the test
  // and would leave the process with a pointer to the destroyed string.
  SetDebugOutputSink(nullptr, nullptr);
  ASSERT_EQ(estimated, 1);

  std::vector<std::wstring> lines;
  std::wistringstream in(debugOutput);
  for (std::wstring line; std::getline(in, line);) lines.push_back(line);
  // Target and source of each point, nine design rows, L and S.
  ASSERT_EQ(lines.size(), 6u + 9 + 2);
  double X, Y, Z;
  t.GeodeticToGeocentric(kSourceEllipsoid, points[0].B, points[0].L, points[0].H, X, Y, Z);
  wchar_t expected[200];
  std::swprintf(expected, 200, L"X:%.3f  Y:%.3f  H:%f", X, Y, Z);
  EXPECT_EQ(lines[1], expected);
  // The columns follow the order of the unknowns, dx, dy, dz, scale, rx, ry, rz. The row for the X
  // coordinate thus has 1 for dx, X for the scale, 0 for rx, -Z for ry and Y for rz.
  std::swprintf(expected, 200, L"1.000,0.000,0.000,%.3f,0.000,%.3f,%.3f,", X, -Z, Y);
  EXPECT_EQ(lines[6], expected);
  std::swprintf(expected, 200, L"%.3f,%.3f,%.3f,", X, Y, Z);
  // Only the beginning is compared, since S carries on with the coordinates of the other two
  // points.
  EXPECT_EQ(lines[16].substr(0, std::wcslen(expected)), expected);
}

TEST(OnePoint, TranslationBetweenGeocentricPositions) {
  struct Case {
    int32_t kind;
    double north, east;  // metres, or decimal degrees without a projection
  };
  const Case cases[] = {{kProjectionGauss, 4419000.5, 449000.25},
                        {kProjectionNone, 39.9051, 116.3899}};
  for (const Case& c : cases) {
    CCoordTransform t = Target(kEllipsoidBeijing1954, c.kind);
    const ControlPoint p = Point(116.391, 39.907, 44.5, c.north, c.east, 40);
    ASSERT_EQ(t.CalibrateOnePoint(p), 1);

    double B, L;
    // Brings the target position to packed latitude and longitude by the route its kind needs: the
    // inverse projection on the target ellipsoid for metres, a plain conversion for decimal
    // degrees. The expected shift is then target minus source in geocentric coordinates.
    if (c.kind == kProjectionGauss) {
      ASSERT_EQ(t.GaussInverse(kTargetEllipsoid, c.north, c.east, B, L), kGaussOk);
    } else {
      B = DegreesToDms(c.north);
      L = DegreesToDms(c.east);
    }
    double tx, ty, tz, sx, sy, sz;
    t.GeodeticToGeocentric(kTargetEllipsoid, B, L, p.h, tx, ty, tz);
    t.GeodeticToGeocentric(kSourceEllipsoid, p.B, p.L, p.H, sx, sy, sz);
    const SevenParams& got = t.GetSevenParams();
    EXPECT_NEAR(got.dx, tx - sx, 1e-6) << c.kind;
    EXPECT_NEAR(got.dy, ty - sy, 1e-6) << c.kind;
    EXPECT_NEAR(got.dz, tz - sz, 1e-6) << c.kind;
    // One point can fix only a translation, so the rotations must be exactly 0 and the scale
    // exactly 1, not merely close.
    EXPECT_EQ(got.rx, 0);
    EXPECT_EQ(got.ry, 0);
    EXPECT_EQ(got.rz, 0);
    EXPECT_EQ(got.scale, 1);
  }

  CCoordTransform t = Target(kEllipsoidBeijing1954, kProjectionGauss);
  t.SetSevenParams(kEarlierSeven);
  EXPECT_EQ(t.CalibrateOnePoint(Point(116.391, 39.907, 44.5, kNaN, 449000.25, 40)), 0);
  ExpectSameSeven(t.GetSevenParams(), kEarlierSeven, "not finite");
}

// A translation has no deviations: those of an earlier seven-parameter fit
// go with the parameters they belonged to, and a refused point keeps both.
TEST(OnePoint, ClearsTheDeviationsOfAnEarlierSevenParameterFit) {
  CCoordTransform t = Target(kEllipsoidXian1980, kProjectionNone);
  // The targets are rounded positions that no seven parameters fit perfectly, and four points give
  // 12 equations for 7 unknowns, so the fit leaves deviations above 0 for the later checks to work
  // with.
  std::vector<ControlPoint> points = {Point(116.391, 39.907, 44.5, 39.9, 116.39, 40),
                                      Point(118.7969, 32.0603, 12, 32.06, 118.79, 10),
                                      Point(114.5, 22.5, 830, 22.51, 114.49, 828),
                                      Point(121.3, 31.1, 5, 31.11, 121.31, 7)};
  std::array<double, 7> sigmas{};
  std::vector<double> observationSigmas;
  ASSERT_EQ(t.EstimateSevenParams(points, sigmas, observationSigmas), 1);
  ASSERT_GT(t.GetSevenSigmas()[0], 0);
  std::array<double, 7> before;
  // The getter returns a pointer, so the values are copied here to compare them with the
  // transform's state after the next call.
  std::copy_n(t.GetSevenSigmas(), 7, before.begin());

  EXPECT_EQ(t.CalibrateOnePoint(Point(116.391, 39.907, 44.5, kNaN, 116.39, 40)), 0);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), t.GetSevenSigmas()));

  ASSERT_EQ(t.CalibrateOnePoint(points[1]), 1);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(t.GetSevenSigmas()[i], 0) << i;
}
}  // namespace
