/*
 * Checks the conversions between packed angles, where 117.3015 means 117 degrees 30 minutes 15
 * seconds, and decimal degrees or radians, first against known values in each direction and then
 * as round trips.
 */
#include "geodesy/packed_angle.h"

#include <gtest/gtest.h>

#include "geo_angles.h"

namespace {

TEST(PackedAngle, DmsToRadians) {
  struct Case {
    double packed;
    double degrees;
  } cases[] = {
      {117.3, 117.5},  // just below 117.3 as a double: still 30 whole minutes
      {-117.3, -117.5}, {0.0, 0.0},   {117.3015, 117.50416666666666},  // 117 deg 30' 15"
      {39.45, 39.75},   {-0.3, -0.5}, {0.0001, 1.0 / 3600},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DmsToRadians(c.packed), c.degrees * kDegToRad, 1e-15) << c.packed;
    EXPECT_NEAR(DmsToDegrees(c.packed), c.degrees, 1e-12) << c.packed;
  }
  // Exactly, not within rounding: the margin keeps the whole minutes.
  EXPECT_EQ(DmsToRadians(117.3), 117.5 * kDegToRad);
}

TEST(PackedAngle, DegreesToDms) {
  struct Case {
    double degrees;
    double packed;
  } cases[] = {
      {117.5, 117.3}, {39.75, 39.45}, {-0.5, -0.3}, {0.0, 0.0}, {117.50416666666666, 117.3015},
  };
  for (const Case& c : cases) EXPECT_NEAR(DegreesToDms(c.degrees), c.packed, 1e-12) << c.degrees;
}

TEST(PackedAngle, RoundTrip) {
  // Values ending in 5959 lie one second below the next degree, where a slight rounding error
  // could carry into the minutes or degrees. The negative ones check that the sign covers minutes
  // and seconds too.
  const double packed[] = {117.3, -117.3, 0.0, 39.4530, 120.5959, -0.0001, 89.5959};
  for (double p : packed) {
    EXPECT_NEAR(RadiansToDms(DmsToRadians(p)), p, 1e-11) << p;
    EXPECT_NEAR(DegreesToDms(DmsToDegrees(p)), p, 1e-11) << p;
  }
}
}  // namespace
