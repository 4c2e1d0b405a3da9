// The one-off plane conversions against the projection they stand on.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "geo_mercator.h"
#include "geodesy/packed_angle.h"
#include "geodesy/plane_once.h"
#include "target_transform.h"

namespace {

struct GeoPoint {
  double lon, lat;
};
// One point on the meridian of 117, one on it at the equator, one on either side, and one in the
// southern hemisphere 3 degrees east.
const GeoPoint kPoints[] = {{117, 30}, {117, 0}, {117.5, 40}, {116.25, 39.9}, {120, -33.5}};

TEST(ConvertGeoToPlaneOnce, EqualsGaussProjectPointOfThePackedAngles) {
  for (const GeoPoint& p : kPoints) {
    const PlanePoint plane = ConvertGeoToPlaneOnce(117, p.lon, p.lat);
    double north = 0, east = 0;
    // The projection takes latitude before longitude and returns north before east, while the
    // plane point holds east in x. Exact equality demands the same arithmetic in both, not merely
    // close results.
    GaussProjectPoint(117, DegreesToDms(p.lat), DegreesToDms(p.lon), north, east);
    EXPECT_EQ(plane.x, east) << p.lon << " " << p.lat;
    EXPECT_EQ(plane.y, north) << p.lon << " " << p.lat;
  }
}

TEST(ConvertGeoToPlaneOnce, GivesTheFalseEastingOnTheCentralMeridian) {
  EXPECT_DOUBLE_EQ(ConvertGeoToPlaneOnce(117, 117, 30).x, 500000);
  EXPECT_DOUBLE_EQ(ConvertGeoToPlaneOnce(117, 117, 0).y, 0);
  EXPECT_GT(ConvertGeoToPlaneOnce(117, 118, 30).x, 500000);
  EXPECT_GT(ConvertGeoToPlaneOnce(117, 117, 30).y, 3000000);
}

// Common's inverse Mercator settles to 1e-7 degree, which is 11 mm on the
// ground at most.
TEST(MercatorToPlane, EqualsGeographicToPlaneOfTheSamePosition) {
  // One degree is about 111320 m, so 1e-7 degree is 0.01113 m, rounded up here.
  constexpr double kInverseMercatorMetres = 0.0112;
  const CCoordTransform trans = Target(kEllipsoidWgs84, kProjectionGauss, 117);
  for (const GeoPoint& p : kPoints) {
    double x = 0, y = 0, h = 35.5;
    LonLatToMercator(p.lon, p.lat, x, y);
    // x, y and h are converted in place, so the Mercator input is gone after this call.
    ASSERT_TRUE(trans.MercatorToPlane(x, y, h));
    double east = 0, north = 0, height = 0;
    ASSERT_TRUE(trans.GeographicToPlane(p.lon, p.lat, 35.5, east, north, height));
    EXPECT_NEAR(x, east, kInverseMercatorMetres) << p.lon << " " << p.lat;
    EXPECT_NEAR(y, north, kInverseMercatorMetres) << p.lon << " " << p.lat;
    EXPECT_NEAR(h, height, 1e-9);
  }
}

TEST(MercatorToPlane, FailsWithTheInputsUnchanged) {
  const CCoordTransform trans = Target(kEllipsoidWgs84, kProjectionGauss, 117);
  // The NaN height alone has to cause the refusal, as x and y are ordinary values.
  double x = 1000, y = 2000, h = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(trans.MercatorToPlane(x, y, h));
  EXPECT_EQ(x, 1000);
  EXPECT_EQ(y, 2000);
  // NaN compares unequal to itself, so the unchanged height needs isnan.
  EXPECT_TRUE(std::isnan(h));
}

}  // namespace
