/*
 * Checks the formulas of CCoordTransform for Gauss-Krueger, geocentric coordinates, the
 * seven-parameter shift and the four-parameter plane similarity. Results are held against fixed
 * numbers, against programs started through RunReferenceTool, and against the class's own
 * inverses. The class takes packed ddd.mmss angles and the programs decimal degrees, so angles
 * pass through DegreesToDms and DmsToDegrees at that border. The number of returned rows is
 * asserted before a row is read, because a failed program gives an empty result.
 */
#include <array>
#include <cmath>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "geo_angles.h"
#include "geodesy/coord_transform.h"
#include "geodesy/packed_angle.h"
#include "reference_tool.h"
#include "target_transform.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Equals pi / 648000; the rotation of -0.554 seconds used below becomes about -2.686e-6 radians.
constexpr double kArcSecond = 4.84813681109536e-6;  // radians

// One ellipsoid in the spellings its users need. The axis and flattening stay text so that they
// reach the command line digit for digit, for example as "1/298.3".
struct Datum {
  int32_t type;
  const char* a;  // as the reference tools take them
  const char* inverseFlattening;
  const char* projEllipsoid;  // PROJ's ellipsoid arguments
};
const Datum kDatums[] = {
    {kEllipsoidWgs84, "6378137", "298.257223563", "+ellps=WGS84"},
    {kEllipsoidBeijing1954, "6378245", "298.3", "+ellps=krass"},
    {kEllipsoidXian1980, "6378140", "298.257", "+a=6378140 +rf=298.257"},
    {kEllipsoidCgcs2000, "6378137", "298.257222101", "+ellps=GRS80"},
};

// A transformation whose target is `type` with Gauss-Krueger on `meridian`
// (packed).
CCoordTransform GaussOn(int32_t type, double meridian) {
  return Target(type, kProjectionGauss, meridian);
}

TEST(GaussKruger, Goldens) {
  const CCoordTransform t = GaussOn(kEllipsoidWgs84, 117);
  // Starting at -1 shows that the exact 0 expected for north was really written.
  double north = -1, east = -1;
  EXPECT_EQ(t.GaussForward(kTargetEllipsoid, 0, 117, north, east), kGaussOk);
  EXPECT_EQ(north, 0);
  EXPECT_EQ(east, 500000);
  EXPECT_EQ(t.GaussForward(kTargetEllipsoid, 40, 120, north, east), kGaussOk);
  EXPECT_NEAR(north, 4433842.594, 0.0005);
  EXPECT_NEAR(east, 756202.129, 0.0005);

  // The same point through cs2cs.
  const auto ref = RunReferenceTool(
      ArgvOf("/usr/bin/cs2cs -f %.4f +proj=latlong +datum=WGS84 +to +proj=tmerc +lon_0=117 "
             "+x_0=500000 +ellps=WGS84"),
      "120 40\n");
  ASSERT_EQ(ref.size(), 1u);
  // cs2cs prints easting first, whereas GaussForward returns north first, hence the crossed
  // indices.
  EXPECT_NEAR(east, ref[0][0], 0.001);
  EXPECT_NEAR(north, ref[0][1], 0.001);

  double gn = 0, ge = 0;
  // Whole degrees read the same packed or decimal, so 40 and 120 need no conversion. The free
  // function must match the member to the last bit.
  GaussProjectPoint(117, 40, 120, gn, ge);
  EXPECT_EQ(gn, north);
  EXPECT_EQ(ge, east);
}

TEST(GaussKruger, OnTheCentralMeridian) {
  // east is the false easting exactly; north is S(B) - S(B0) + FN.
  const CCoordTransform plain = GaussOn(kEllipsoidBeijing1954, 117.3);
  CCoordTransform shifted = plain;
  ProjectionParam p;
  // Reading the current parameters first keeps the meridian and everything else that is not
  // changed below.
  shifted.GetProjParam(p);
  p.originLatitude = 30;
  p.falseNorthing = 1000;
  p.falseEasting = 39500000;
  shifted.SetProjParam(p);
  double s30, e;
  // The northing at 30 degrees serves as S(B0). At latitude 30 the shifted northing is therefore
  // 1000, and at the equator it is 1000 - s30, which is negative.
  plain.GaussForward(kTargetEllipsoid, 30, 117.3, s30, e);
  // These are packed: 18.3 is 18°30′ and 45.5959 is 45°59′59″, one second short of 46 degrees.
  const double lats[] = {0, 18.3, 30, 45.5959, 80};
  for (double lat : lats) {
    double n0, e0, n1, e1;
    plain.GaussForward(kTargetEllipsoid, lat, 117.3, n0, e0);
    shifted.GaussForward(kTargetEllipsoid, lat, 117.3, n1, e1);
    EXPECT_EQ(e0, 500000) << lat;
    EXPECT_EQ(e1, 39500000) << lat;
    EXPECT_NEAR(n1, n0 - s30 + 1000, 1e-8) << lat;
  }
}

TEST(GaussKruger, NoProjectionAndBadInput) {
  CCoordTransform t;  // kind 0
  // 7 and 8 are markers: a refused call must leave both outputs as they were.
  double north = 7, east = 8;
  EXPECT_EQ(t.GaussForward(kTargetEllipsoid, 40, 120, north, east), kGaussNoProjection);
  EXPECT_EQ(t.GaussInverse(kTargetEllipsoid, 1e6, 5e5, north, east), kGaussNoProjection);
  EXPECT_EQ(north, 7);
  EXPECT_EQ(east, 8);

  const CCoordTransform g = GaussOn(kEllipsoidWgs84, 117);
  // Each row spoils one coordinate and keeps the other usable, so north and east are both shown to
  // be checked.
  const double bad[][2] = {{kNaN, 500000}, {4e6, kNaN}, {kInf, 500000}, {4e6, -kInf}};
  for (const auto& b : bad) {
    double lat = 7, lon = 8;
    EXPECT_EQ(g.GaussInverse(kTargetEllipsoid, b[0], b[1], lat, lon), kGaussNoSolution) << b[0];
    EXPECT_EQ(lat, 7);
    EXPECT_EQ(lon, 8);
  }
}

// The series against GeographicLib's exact transverse Mercator on the four
// ellipsoids, from the equator to 80 deg, up to 6 deg from the meridian.
TEST(GaussKruger, AgainstExactTransverseMercator) {
  // The truncation error of the series grows with distance from the meridian, so the tolerance
  // goes from 0.2 mm up to 3 degrees to 2 mm at 4.5 and 15 mm at 6.
  struct Band {
    double offset;     // degrees from the central meridian
    double tolerance;  // metres
  } bands[] = {{0, 0.0002},  {0.5, 0.0002}, {1.5, 0.0002}, {3, 0.0002},
               {-3, 0.0002}, {4.5, 0.002},  {6, 0.015}};
  for (const Datum& d : kDatums) {
    const CCoordTransform t = GaussOn(d.type, 117);
    std::ostringstream input;
    // 17 significant digits carry a double through text without loss, so both sides project the
    // same position.
    input.precision(17);
    std::vector<std::pair<double, double>> points;  // lat, offset
    for (double lat = 0; lat <= 80; lat += 5)
      for (const Band& b : bands) {
        // Points are stored in the order of the input lines, so output row i belongs to points[i].
        // There are 17 latitudes by 7 offsets, 119 rows for each ellipsoid.
        points.push_back({lat, b.offset});
        input << lat << ' ' << 117 + b.offset << '\n';
      }
    const auto ref =
        RunReferenceTool({"/usr/bin/TransverseMercatorProj", "-l", "117", "-k", "1", "-e", d.a,
                          std::string("1/") + d.inverseFlattening, "-p", "9"},
                         input.str());
    ASSERT_EQ(ref.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      const double lat = points[i].first, lon = 117 + points[i].second;
      double north, east;
      t.GaussForward(kTargetEllipsoid, DegreesToDms(lat), DegreesToDms(lon), north, east);
      double tolerance = 0;
      for (const Band& b : bands)
        if (b.offset == points[i].second) tolerance = b.tolerance;
      // The program measures easting from the central meridian, so the false easting is taken off
      // first.
      EXPECT_NEAR(east - 500000, ref[i][0], tolerance) << d.a << " " << lat << " " << lon;
      EXPECT_NEAR(north, ref[i][1], tolerance) << d.a << " " << lat << " " << lon;
    }
  }
}

TEST(GaussKruger, InverseAfterForward) {
  for (const Datum& d : kDatums) {
    const CCoordTransform t = GaussOn(d.type, 117);
    for (double lat = -80; lat <= 80; lat += 8)
      for (double off = -3; off <= 3; off += 0.75) {
        const double lon = 117 + off;
        double north, east, B, L;
        t.GaussForward(kTargetEllipsoid, DegreesToDms(lat), DegreesToDms(lon), north, east);
        ASSERT_EQ(t.GaussInverse(kTargetEllipsoid, north, east, B, L), kGaussOk);
        // 1e-8 degree is about 1 mm on the ground.
        EXPECT_NEAR(DmsToDegrees(B), lat, 1e-8) << lat << " " << lon;
        EXPECT_NEAR(DmsToDegrees(L), lon, 1e-8) << lat << " " << lon;
      }
  }
}

TEST(Geocentric, Goldens) {
  CCoordTransform t;
  double x, y, z, lat, lon, h;
  t.GeodeticToGeocentric(kSourceEllipsoid, 0, 0, 0, x, y, z);
  // On the equator at longitude 0 and height 0, x is the semi-major axis itself.
  EXPECT_EQ(x, 6378137);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(z, 0);
  ASSERT_TRUE(t.GeocentricToGeodetic(kSourceEllipsoid, 6378137, 0, 0, lat, lon, h));
  EXPECT_EQ(lat, 0);
  EXPECT_EQ(lon, 0);
  EXPECT_NEAR(h, 0, 1e-9);
  ASSERT_TRUE(t.GeocentricToGeodetic(kSourceEllipsoid, -6378137, 0, 0, lat, lon, h));
  EXPECT_NEAR(DmsToDegrees(lon), 180, 1e-12);
  ASSERT_TRUE(t.GeocentricToGeodetic(kSourceEllipsoid, 4e6, -3e6, 3.5e6, lat, lon, h));
  // A negative y has to give a western longitude below zero, not one between 180 and 360.
  EXPECT_LT(lon, 0);
  // At a pole the height is kept.
  ASSERT_TRUE(t.GeocentricToGeodetic(kSourceEllipsoid, 0, 0, 6356752.314245179 + 10, lat, lon, h));
  EXPECT_NEAR(DmsToDegrees(lat), 90, 1e-12);
  // 6356752.314245179 is the polar semi-axis, so the point lies 10 m above the pole. The usual
  // height formula p / cos B - N would divide zero by zero there.
  EXPECT_NEAR(h, 10, 1e-6);

  const double bad[][3] = {{kNaN, 0, 0}, {0, kInf, 0}, {0, 0, -kInf}};
  for (const auto& b : bad) {
    // Reset on every pass, so that a write by one failing call can't hide behind another.
    lat = lon = h = 7;
    EXPECT_FALSE(t.GeocentricToGeodetic(kSourceEllipsoid, b[0], b[1], b[2], lat, lon, h));
    EXPECT_EQ(lat, 7);
    EXPECT_EQ(h, 7);
  }
}

// Both directions against PROJ's cart on the four ellipsoids.
TEST(Geocentric, AgainstCart) {
  for (const Datum& d : kDatums) {
    CCoordTransform t;
    t.SetTargetEllipsoid(EllipsoidParam(d.type));
    std::ostringstream input;
    input.precision(17);
    std::vector<std::array<double, 3>> points;
    for (double lat = -85; lat <= 85; lat += 17)
      for (double lon = -180; lon < 180; lon += 45)
        for (double h : {-100.0, 0.0, 8848.0}) {
          points.push_back({lat, lon, h});
          // The tool reads longitude first, unlike the stored points, and takes the final 0 as the
          // time coordinate.
          input << lon << ' ' << lat << ' ' << h << " 0\n";
        }
    std::vector<std::string> args = {"/usr/bin/cct", "-d", "6", "+proj=cart"};
    for (const std::string& w : ArgvOf(d.projEllipsoid)) args.push_back(w);
    const auto ref = RunReferenceTool(args, input.str());
    ASSERT_EQ(ref.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      const auto& p = points[i];
      double x, y, z;
      t.GeodeticToGeocentric(kTargetEllipsoid, DegreesToDms(p[0]), DegreesToDms(p[1]), p[2], x, y,
                             z);
      EXPECT_NEAR(x, ref[i][0], 1e-4) << d.a << " " << p[0] << " " << p[1];
      EXPECT_NEAR(y, ref[i][1], 1e-4) << d.a << " " << p[0] << " " << p[1];
      EXPECT_NEAR(z, ref[i][2], 1e-4) << d.a << " " << p[0] << " " << p[1];

      double lat, lon, h;
      // The inverse starts from the tool's coordinates rather than x, y, z, so an error in the
      // forward formula can't cancel out here.
      ASSERT_TRUE(
          t.GeocentricToGeodetic(kTargetEllipsoid, ref[i][0], ref[i][1], ref[i][2], lat, lon, h));
      const double metresPerDegree = 111320;
      // 0.1 mm on the ground, divided by 111320 m, is about 9e-10 degree.
      EXPECT_NEAR(DmsToDegrees(lat), p[0], 1e-4 / metresPerDegree) << d.a;
      // Longitudes 180 and -180 are the same place; the remainder turns their difference of 360
      // into 0.
      double dLon = std::remainder(DmsToDegrees(lon) - p[1], 360.0);
      // A degree of longitude shrinks with the cosine of latitude, to about 0.087 of its
      // equatorial length at 85 degrees, so the difference is scaled to ground distance.
      EXPECT_NEAR(dLon * std::cos(p[0] * kDegToRad), 0, 1e-4 / metresPerDegree) << d.a;
      EXPECT_NEAR(h, p[2], 1e-4) << d.a;
    }
  }
}

// Rotations are held in radians and the scale as a full factor, so 0.219 parts per million is
// stored as 1.000000219. Fields not set here keep their defaults.
SevenParams EpsgExample() {
  SevenParams p;
  p.dz = 4.5;
  p.rz = -0.554 * kArcSecond;
  p.scale = 1 + 0.219e-6;
  return p;
}

// The coordinate-frame example of EPSG Guidance Note 7-2.
TEST(SevenParams, EpsgCoordinateFrameExample) {
  CCoordTransform t;
  t.SetSevenParams(EpsgExample());
  double x, y, z;
  t.SevenParamShift(3657660.66, 255768.55, 5201382.11, x, y, z);
  const auto ref =
      RunReferenceTool(ArgvOf("/usr/bin/cct -d 6 +proj=helmert +z=4.5 +rz=-0.554 +s=0.219 "
                              "+convention=coordinate_frame"),
                       "3657660.66 255768.55 5201382.11 0\n");
  ASSERT_EQ(ref.size(), 1u);
  EXPECT_NEAR(x, ref[0][0], 0.001);
  EXPECT_NEAR(y, ref[0][1], 0.001);
  EXPECT_NEAR(z, ref[0][2], 0.001);
  // Traced by hand, y gains 9.824 from the rotation (2.686e-6 * 3657660.66) and 0.056 from the
  // scale, while z gains 4.5 from the shift and 1.139 from the scale.
  EXPECT_NEAR(x, 3657660.7741, 0.001);
  EXPECT_NEAR(y, 255778.4300, 0.001);
  EXPECT_NEAR(z, 5201387.7491, 0.001);
  EXPECT_NEAR(x, 3657660.78, 0.01);  // as the Note prints them
  EXPECT_NEAR(y, 255778.43, 0.01);
  EXPECT_NEAR(z, 5201387.75, 0.01);
}

TEST(SevenParams, IdentityNearZeroAndInverse) {
  CCoordTransform t;
  double x, y, z;
  // With default parameters the shift must return its input bit for bit.
  t.SevenParamShift(-2446433.04, 4237346.32, 4078122.03, x, y, z);
  EXPECT_EQ(x, -2446433.04);
  EXPECT_EQ(y, 4237346.32);
  EXPECT_EQ(z, 4078122.03);

  // A result within 1e-8 m of zero passes the input through.
  SevenParams p;
  p.dx = 10;
  // z becomes 3 - 3 + 5e-9, under the limit, so the whole point passes through: x stays 1000
  // instead of becoming 1010.
  p.dz = -3 + 0.000000005;
  t.SetSevenParams(p);
  t.SevenParamShift(1000, 2000, 3, x, y, z);
  EXPECT_EQ(x, 1000);
  EXPECT_EQ(z, 3);

  // Forward then the first-order inverse: within translation times
  // rotation or scale change.
  p = {100, -100, 100, 1e-5, -1e-5, 1e-5, 1 + 5e-6};
  t.SetSevenParams(p);
  double xs, ys, zs;
  t.SevenParamShift(-2446433.04, 4237346.32, 4078122.03, xs, ys, zs);
  t.SevenParamShiftInverse(xs, ys, zs, x, y, z);
  // 100 m of translation times a rotation of 1e-5 is 1 mm, hence a bound of 2 mm.
  EXPECT_NEAR(x, -2446433.04, 0.002);
  EXPECT_NEAR(y, 4237346.32, 0.002);
  EXPECT_NEAR(z, 4078122.03, 0.002);
}

TEST(FourParams, SimilarityAndInverse) {
  struct Case {
    // Ordered dx, dy, a, b, with xs = b x + a y + dx and ys = -a x + b y + dy. The last case gives
    // 1000.002 + 0.02 + 5 = 1005.022 and -0.01 + 2000.004 + 6 = 2005.994.
    FourParams p;
    double x, y;    // input
    double xs, ys;  // expected forward result
  } cases[] = {
      {{100, -50, 0, 1}, 4433842.594, 756202.129, 4433942.594, 756152.129},
      // a = b = 0, the stored default: no change besides dx, dy.
      {{0, 0, 0, 0}, 4433842.594, 756202.129, 4433842.594, 756202.129},
      {{10, 20, 0, 0}, 1000, 2000, 1010, 2020},
      {{5, 6, 1e-5, 1 + 2e-6},
       1000,
       2000,
       (1 + 2e-6) * 1000 + 1e-5 * 2000 + 5,
       -1e-5 * 1000 + (1 + 2e-6) * 2000 + 6},
  };
  for (const Case& c : cases) {
    CCoordTransform t;
    t.SetFourParams(c.p);
    double xs, ys, x, y;
    t.PlaneSimilarity(c.x, c.y, xs, ys);
    EXPECT_NEAR(xs, c.xs, 1e-9);
    EXPECT_NEAR(ys, c.ys, 1e-9);
    // Feeds back the computed result, not the expected one, so this checks the round trip alone.
    t.PlaneSimilarityInverse(xs, ys, x, y);
    EXPECT_NEAR(x, c.x, 1e-8);
    EXPECT_NEAR(y, c.y, 1e-8);
  }
}
}  // namespace
