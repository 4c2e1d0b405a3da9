// The small numeric helpers the drawing functions and symbols share.

#include <gtest/gtest.h>

#include <limits>

#include "display/display_math.h"

using namespace korvath_map;

namespace {

TEST(RoundHalfUp, ByTheFirstDecimalDigit) {
  struct Case {
    double x;
    int32_t rounded;
  } cases[] = {
      {2.5, 3},
      {2.45, 2},
      {2.0, 2},
      {0.0, 0},
      {0.96, 1},
      {-2.7, -2},
      {-2.5, -2},
      {-0.9, 0},                                     // negative values truncate toward zero
      {1e300, std::numeric_limits<int32_t>::max()},  // saturates, as on the handheld
      {-1e300, std::numeric_limits<int32_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfUp(c.x), c.rounded) << c.x;
}

TEST(PointDistanceSquared, OverXAndYOnly) {
  Gis_PointXYZ a{1, 2, 100}, b{4, 6, -7};
  EXPECT_EQ(PointDistanceSquared(a, b), 25.0);
  EXPECT_EQ(PointDistanceSquared(b, a), 25.0);
  EXPECT_EQ(PointDistanceSquared(a, a), 0.0);
}

TEST(EnvelopeExpandToPoint, FourIndependentTests) {
  struct Case {
    Gis_EnvelopeRect start;
    Gis_PointXYZ p;
    Gis_EnvelopeRect grown;
  } cases[] = {
      {{0, 10, 10, 0}, {5, 5, 0}, {0, 10, 10, 0}},     // inside: unchanged
      {{0, 10, 10, 0}, {-1, 12, 0}, {-1, 12, 10, 0}},  // left and above
      {{0, 10, 10, 0}, {11, -3, 0}, {0, 10, 11, -3}},  // right and below
      // Started inverted: one point sets both sides of each axis.
      {{1e300, -1e300, -1e300, 1e300}, {3, 4, 0}, {3, 4, 3, 4}},
  };
  for (const Case& c : cases) {
    Gis_EnvelopeRect e = c.start;
    EnvelopeExpandToPoint(&e, c.p);
    EXPECT_EQ(e.left, c.grown.left);
    EXPECT_EQ(e.top, c.grown.top);
    EXPECT_EQ(e.right, c.grown.right);
    EXPECT_EQ(e.bottom, c.grown.bottom);
  }
}

}  // namespace
