/*
 * Checks both directions of CCoordTransform against fixed numbers, the free projection and
 * geocentric functions, and PROJ's cct tool. GeographicToPlane takes longitude, latitude and
 * height in decimal degrees and gives east, north and height; PlaneToGeographic takes them in that
 * same order. The formulas underneath put latitude or north first and work in radians or packed
 * ddd.mmss, so the tests swap and convert between the two. Each test builds its own instances, so
 * none depends on another having run.
 */
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "geo_angles.h"
#include "geodesy/coord_transform.h"
#include "geodesy/gauss_kruger.h"
#include "geodesy/geocentric.h"
#include "geodesy/packed_angle.h"
#include "reference_tool.h"
#include "target_transform.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kArcSecond = 4.84813681109536e-6;  // radians
// Turns errors in degrees into metres: 1e-8 degrees is about 1.1 mm. For longitude the result
// still has to be multiplied by the cosine of the latitude.
constexpr double kMetresPerDegree = 111320;

struct Geo {
  double lon, lat, h;
};
// Places within 3 deg of the meridian 117, where the series round-trips.
const Geo kPlaces[] = {{117, 0, 10},
                       {116.391, 39.907, 44.5},
                       {118.7969, 32.0603, 12},
                       {114.5, 22.5, -3.2},
                       {119.9, 50.1, 1500}};

// The comparisons are exact, so an instance with default settings must hand the values through; a
// detour over radians or packed angles could change the last bits.
TEST(CoordChain, FreshInstanceChangesNothing) {
  const CCoordTransform t;
  for (const Geo& g : kPlaces) {
    double e, n, h, lon, lat, hh;
    ASSERT_TRUE(t.GeographicToPlane(g.lon, g.lat, g.h, e, n, h));
    EXPECT_EQ(e, g.lon);
    EXPECT_EQ(n, g.lat);
    EXPECT_EQ(h, g.h);
    ASSERT_TRUE(t.PlaneToGeographic(g.lon, g.lat, g.h, lon, lat, hh));
    EXPECT_EQ(lon, g.lon);
    EXPECT_EQ(lat, g.lat);
    EXPECT_EQ(hh, g.h);
  }
}

TEST(CoordChain, Wgs84GaussKruger) {
  // A WGS 84 target takes no datum step whatever the parameters say.
  CCoordTransform t = Target(kEllipsoidWgs84, kProjectionGauss);
  // The leading 0 selects the seven-parameter method and the eighth value is its scale. A scale of
  // 1.5 would lift the point by half an earth radius, so a datum step taken by mistake could not
  // go unnoticed.
  t.SetTransPara(L"0,100,100,100,0.0001,0,0,1.5,0,0,0,0,");
  double e, n, h;
  ASSERT_TRUE(t.GeographicToPlane(117, 0, 10, e, n, h));
  // Exact equality is possible here: 117 packs to 117 without rounding, the longitude difference
  // is 0, and every term of the east series vanishes, leaving the false easting.
  EXPECT_EQ(e, 500000);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(h, 10);
  ASSERT_TRUE(t.GeographicToPlane(120, 40, 10, e, n, h));
  EXPECT_NEAR(n, 4433842.594, 0.0005);
  EXPECT_NEAR(e, 756202.129, 0.0005);
  double lon, lat, hh;
  ASSERT_TRUE(t.PlaneToGeographic(e, n, h, lon, lat, hh));
  EXPECT_NEAR(lon, 120, 1e-8);
  EXPECT_NEAR(lat, 40, 1e-8);
  EXPECT_EQ(hh, 10);
}

TEST(CoordChain, SevenParametersOfNoShiftKeepTheGeocentricPoint) {
  const CCoordTransform t = Target(kEllipsoidBeijing1954, kProjectionNone);
  for (const Geo& g : kPlaces) {
    double e, n, h;
    ASSERT_TRUE(t.GeographicToPlane(g.lon, g.lat, g.h, e, n, h));
    double x0, y0, z0, x1, y1, z1;
    // Without a projection e and n are longitude and latitude in degrees on the target ellipsoid,
    // so n goes in first as the latitude. Both calls need packed angles.
    t.GeodeticToGeocentric(kSourceEllipsoid, DegreesToDms(g.lat), DegreesToDms(g.lon), g.h, x0, y0,
                           z0);
    t.GeodeticToGeocentric(kTargetEllipsoid, DegreesToDms(n), DegreesToDms(e), h, x1, y1, z1);
    EXPECT_NEAR(x1, x0, 1e-4);
    EXPECT_NEAR(y1, y0, 1e-4);
    EXPECT_NEAR(z1, z0, 1e-4);
    // If source and target were the same ellipsoid by mistake, the three coordinate checks above
    // would still hold; the height is what tells them apart.
    EXPECT_GT(std::fabs(h - g.h), 1);  // the other ellipsoid moved the height
  }
}

TEST(CoordChain, FourParameters) {
  for (int32_t kind : {kProjectionNone, kProjectionGauss}) {
    CCoordTransform t = Target(kEllipsoidXian1980, kind);
    // Same projection kind on WGS 84, which takes no datum step: its output is the plane position
    // before the four-parameter similarity is applied.
    const CCoordTransform source = Target(kEllipsoidWgs84, kind);
    // The leading 1 selects the four-parameter method. The last four values are the north shift,
    // the east shift, the rotation term and the scale term, here 0 and 1, so a pure translation
    // remains.
    t.SetTransPara(L"1,0,0,0,0,0,0,1,100,-50,0,1,");
    t.SetHeightOffset(2.5);
    for (const Geo& g : kPlaces) {
      double e, n, h, se, sn, sh;
      ASSERT_TRUE(t.GeographicToPlane(g.lon, g.lat, g.h, e, n, h));
      ASSERT_TRUE(source.GeographicToPlane(g.lon, g.lat, g.h, se, sn, sh));
      EXPECT_NEAR(n, sn + 100, 1e-9) << kind;
      EXPECT_NEAR(e, se - 50, 1e-9) << kind;
      // The height offset is subtracted on the way to the plane: 10 becomes 7.5. The round trip
      // below keeps the offset set, so the way back has to add it again.
      EXPECT_EQ(h, g.h - 2.5);
    }
    t.SetFourParams({-35.2, 81.7, 3e-6, 1 + 4e-6});
    for (const Geo& g : kPlaces) {
      double e, n, h, lon, lat, hh;
      ASSERT_TRUE(t.GeographicToPlane(g.lon, g.lat, g.h, e, n, h));
      ASSERT_TRUE(t.PlaneToGeographic(e, n, h, lon, lat, hh));
      EXPECT_NEAR(lon, g.lon, 1e-8) << kind;
      EXPECT_NEAR(lat, g.lat, 1e-8) << kind;
      EXPECT_NEAR(hh, g.h, 1e-9) << kind;
    }
  }
}

// The two directions differ for such a code. Towards the plane the input comes back as it was, not
// even projected; from the plane the projection is still undone on the target ellipsoid.
TEST(CoordChain, UnknownMethodCodeSkipsTheDatumStep) {
  CCoordTransform t = Target(kEllipsoidBeijing1954, kProjectionGauss);
  t.SetTransMethod(5);
  double e, n, h, lon, lat, hh;
  ASSERT_TRUE(t.GeographicToPlane(120, 40, 10, e, n, h));
  EXPECT_EQ(e, 120);
  EXPECT_EQ(n, 40);
  ASSERT_TRUE(t.PlaneToGeographic(756202.129, 4433842.594, 10, lon, lat, hh));
  double B, L;
  // GaussInverse takes north before east and answers in packed angles, hence the swapped arguments
  // and the DmsToDegrees calls below.
  t.GaussInverse(kTargetEllipsoid, 4433842.594, 756202.129, B, L);
  EXPECT_NEAR(lon, DmsToDegrees(L), 1e-12);
  EXPECT_NEAR(lat, DmsToDegrees(B), 1e-12);
  EXPECT_EQ(hh, 10);
}

// The seven-parameter chain to Beijing 1954 with Gauss-Krueger on 117 deg
// against the PROJ pipeline of the same steps, on random points within 3 deg
// of the meridian; then back through the first-order inverse.
TEST(CoordChain, SevenParametersAgainstProjPipeline) {
  CCoordTransform t = Target(kEllipsoidBeijing1954, kProjectionGauss);
  SevenParams p;
  p.dx = 100;
  p.dy = -87.5;
  p.dz = -62.3;
  // The instance holds rotations in radians and scale as a factor, while cct is given arc seconds
  // and parts per million: 0.8 here is +rx=0.8 there, and 1 + 3.2e-6 is +s=3.2.
  p.rx = 0.8 * kArcSecond;
  p.ry = -1.0 * kArcSecond;
  p.rz = 0.6 * kArcSecond;
  p.scale = 1 + 3.2e-6;
  t.SetSevenParams(p);

  std::mt19937 random(14);
  std::uniform_real_distribution<double> lonOf(114, 120), latOf(0, 80), hOf(-100, 3000);
  std::vector<Geo> points(3000);
  std::ostringstream input;
  // Seventeen significant digits carry a double through text unchanged, so both sides start from
  // the same point.
  input.precision(17);
  for (Geo& g : points) {
    g = {lonOf(random), latOf(random), hOf(random)};
    input << g.lon << ' ' << g.lat << ' ' << g.h << " 0\n";
  }
  // The coordinate_frame convention fixes the rotation signs: x gains rz * Y - ry * Z, as in the
  // design rows of EstimateSevenParams. With the opposite signs one arc second would already move
  // a point by some 30 m.
  const auto ref = RunReferenceTool(
      ArgvOf(
          "/usr/bin/cct -d 6 +proj=pipeline +step +proj=cart +ellps=WGS84 +step +proj=helmert "
          "+x=100 +y=-87.5 +z=-62.3 +rx=0.8 +ry=-1.0 +rz=0.6 +s=3.2 +convention=coordinate_frame "
          "+step +inv +proj=cart +ellps=krass +step +proj=tmerc +lon_0=117 +x_0=500000 "
          "+ellps=krass"),
      input.str());
  // Results are paired with points by index, so a missing line must stop the test before the loop
  // reads ref.
  ASSERT_EQ(ref.size(), points.size());

  for (size_t i = 0; i < points.size(); ++i) {
    const Geo& g = points[i];
    double e, n, h;
    ASSERT_TRUE(t.GeographicToPlane(g.lon, g.lat, g.h, e, n, h));
    EXPECT_NEAR(e, ref[i][0], 0.001) << g.lon << " " << g.lat;
    EXPECT_NEAR(n, ref[i][1], 0.001) << g.lon << " " << g.lat;
    EXPECT_NEAR(h, ref[i][2], 0.001) << g.lon << " " << g.lat;

    double lon, lat, hh;
    // Starts from the reference's plane position, not from e, n and h, so that an error in the
    // forward chain cannot cancel against the same error in the inverse.
    ASSERT_TRUE(t.PlaneToGeographic(ref[i][0], ref[i][1], ref[i][2], lon, lat, hh));
    EXPECT_NEAR((lat - g.lat) * kMetresPerDegree, 0, 0.002) << g.lon << " " << g.lat;
    EXPECT_NEAR((lon - g.lon) * kMetresPerDegree * std::cos(g.lat * kDegToRad), 0, 0.002)
        << g.lon << " " << g.lat;
    EXPECT_NEAR(hh, g.h, 0.002) << g.lon << " " << g.lat;
  }
}

// The chains are the free formulas composed on the two shapes, to the last
// bit, so whoever runs the formulas alone gets what a chain gives: the
// seven-parameter chain uses geocentric on both shapes and Gauss-Krueger on
// the target, the four-parameter chain Gauss-Krueger on the source. The
// latitude of origin and false northing are set so the origin counts too.
TEST(CoordChain, ComposesTheFreeFormulas) {
  constexpr double kRadToDeg = 180 / M_PI;
  ProjectionParam proj;
  proj.kind = kProjectionGauss;
  // Packed, so 23.3 means 23 deg 30', not 23.3 degrees.
  proj.originLatitude = 23.3;
  proj.falseNorthing = -200;
  const EllipsoidShape wgs84{EllipsoidParam(kEllipsoidWgs84)};
  // The origin's meridian arc depends on the ellipsoid, so each shape needs an origin of its own
  // even though the projection parameters are the same.
  const GaussKrugerOrigin wgs84Origin(wgs84, proj);

  CCoordTransform seven = Target(kEllipsoidBeijing1954, kProjectionGauss);
  seven.SetProjParam(proj);
  seven.SetTransPara(L"0,100,-87.5,-62.3,0.000004,-0.000005,0.000003,1.0000032,0,0,0,0,");
  const EllipsoidShape krass{EllipsoidParam(kEllipsoidBeijing1954)};
  const GaussKrugerOrigin krassOrigin(krass, proj);

  CCoordTransform four = Target(kEllipsoidXian1980, kProjectionGauss);
  four.SetProjParam(proj);
  four.SetTransPara(L"1,0,0,0,0,0,0,1,-35.2,81.7,0.000003,1.000004,");

  std::mt19937 random(5);
  // Latitudes stop at 80 degrees because the series divide by cos B, which goes to 0 at the poles.
  // Negative ones also exercise the other branch of the packed-angle conversions.
  std::uniform_real_distribution<double> lonOf(114, 120), latOf(-80, 80), hOf(-100, 5000);
  for (int i = 0; i < 10000; ++i) {
    const Geo g = {lonOf(random), latOf(random), hOf(random)};
    // The detour through ddd.mmss is deliberate: multiplying by kDegToRad directly can round
    // differently, and the comparisons below allow no difference at all.
    const double B0 = DmsToRadians(DegreesToDms(g.lat)), L0 = DmsToRadians(DegreesToDms(g.lon));
    double X, Y, Z, Xs, Ys, Zs, B, L, h, north, east;

    GeocentricFromGeodetic(wgs84, B0, L0, g.h, X, Y, Z);
    seven.SevenParamShift(X, Y, Z, Xs, Ys, Zs);
    ASSERT_TRUE(GeodeticFromGeocentric(krass, Xs, Ys, Zs, B, L, h));
    GaussKrugerForward(krass, krassOrigin, B, L, north, east);
    double e, n, hh;
    ASSERT_TRUE(seven.GeographicToPlane(g.lon, g.lat, g.h, e, n, hh));
    ASSERT_EQ(e, east) << g.lon << " " << g.lat;
    ASSERT_EQ(n, north) << g.lon << " " << g.lat;
    ASSERT_EQ(hh, h) << g.lon << " " << g.lat;

    // The way back reuses north, east and h, already shown equal to the chain's n, e and hh, so
    // both sides undo the same position.
    ASSERT_TRUE(GaussKrugerInverse(krass, krassOrigin, north, east, B, L));
    GeocentricFromGeodetic(krass, B, L, h, Xs, Ys, Zs);
    seven.SevenParamShiftInverse(Xs, Ys, Zs, X, Y, Z);
    ASSERT_TRUE(GeodeticFromGeocentric(wgs84, X, Y, Z, B, L, h));
    double lon, lat;
    ASSERT_TRUE(seven.PlaneToGeographic(e, n, hh, lon, lat, hh));
    ASSERT_EQ(lon, L * kRadToDeg) << g.lon << " " << g.lat;
    ASSERT_EQ(lat, B * kRadToDeg) << g.lon << " " << g.lat;
    ASSERT_EQ(hh, h) << g.lon << " " << g.lat;

    double x, y;
    // x is north and y is east here. The similarity works on the plane of the source ellipsoid, so
    // this path never touches geocentric coordinates.
    GaussKrugerForward(wgs84, wgs84Origin, B0, L0, x, y);
    four.PlaneSimilarity(x, y, north, east);
    ASSERT_TRUE(four.GeographicToPlane(g.lon, g.lat, g.h, e, n, hh));
    ASSERT_EQ(e, east) << g.lon << " " << g.lat;
    ASSERT_EQ(n, north) << g.lon << " " << g.lat;

    four.PlaneSimilarityInverse(north, east, x, y);
    ASSERT_TRUE(GaussKrugerInverse(wgs84, wgs84Origin, x, y, B, L));
    ASSERT_TRUE(four.PlaneToGeographic(e, n, hh, lon, lat, hh));
    ASSERT_EQ(lon, L * kRadToDeg) << g.lon << " " << g.lat;
    ASSERT_EQ(lat, B * kRadToDeg) << g.lon << " " << g.lat;
  }
}

// A NaN from a receiver must not hang the caller: every chain answers false
// and leaves its outputs as they were.
TEST(CoordChain, NonFiniteInputAnswersFalse) {
  std::vector<CCoordTransform> chains;
  chains.push_back(CCoordTransform());
  chains.push_back(Target(kEllipsoidWgs84, kProjectionGauss));
  for (int32_t kind : {kProjectionNone, kProjectionGauss}) {
    chains.push_back(Target(kEllipsoidBeijing1954, kind));
    chains.back().SetTransPara(L"0,100,-87.5,-62.3,0.000004,0,0,1.0000032,0,0,0,0,");
    chains.push_back(Target(kEllipsoidXian1980, kind));
    chains.back().SetTransPara(L"1,0,0,0,0,0,0,1,100,-50,0,1,");
  }
  // A scale of 0 makes the inverse shift divide by zero.
  chains.push_back(Target(kEllipsoidCgcs2000, kProjectionGauss));
  // The eighth value is the scale. This chain has to stay last in the list, since the final check
  // reaches it through chains.back().
  chains.back().SetTransPara(L"0,0,0,0,0,0,0,0,0,0,0,0,");

  // One bad value at a time, in each of the three positions, so a chain that merely carries the
  // height along must still refuse a bad height.
  const double bad[][3] = {{kNaN, 40, 10}, {120, kNaN, 10},  {120, 40, kNaN},
                           {kInf, 40, 10}, {120, -kInf, 10}, {120, 40, kInf}};
  auto run = std::async(std::launch::async, [&] {
    for (const CCoordTransform& t : chains)
      for (const auto& b : bad) {
        // Marker values set afresh for each input; both calls write to the same three variables,
        // so the checks after them cover both directions.
        double x = 7, y = 8, z = 9;
        EXPECT_FALSE(t.GeographicToPlane(b[0], b[1], b[2], x, y, z));
        EXPECT_FALSE(t.PlaneToGeographic(b[0], b[1], b[2], x, y, z));
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 8);
        EXPECT_EQ(z, 9);
      }
    double x = 7, y = 8, z = 9;
    // The input is finite this time, so the refusal has to come from the values the zero scale
    // produces inside the chain.
    EXPECT_FALSE(chains.back().PlaneToGeographic(500000, 4e6, 0, x, y, z));
    EXPECT_EQ(x, 7);
  });
  ASSERT_EQ(run.wait_for(std::chrono::seconds(20)), std::future_status::ready);
}
}  // namespace
