// The compass heading from the sensor's two values: the rule of each
// quadrant, its borders, and the words of each sector.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "devices/compass_heading.h"

namespace {

TEST(CompassHeading, OneRulePerQuadrant) {
  const double k = kCompassDegreesPerRadian;
  const struct {
    int a, b;
    double heading;
  } cases[] = {
      {10, -10, std::atan(1.0) * k},  // 44.99999..., not 45
      {0, -5, 0},
      {5, 0, 90},
      {3, 4, std::atan(4.0 / 3.0) * k + 90},
      {0, 5, 180},
      {-3, 4, std::atan(3.0 / 4.0) * k + 180},
      {-3, 0, 270},
      {-3, -4, std::atan(4.0 / 3.0) * k + 270},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    const std::optional<double> heading = CompassHeading(c.a, c.b);
    ASSERT_TRUE(heading.has_value());
    EXPECT_EQ(*heading, c.heading);
  }
  EXPECT_NE(*CompassHeading(10, -10), 45.0);
  EXPECT_EQ(CompassHeading(0, 0), std::nullopt);
}

// Near each border the headings on both sides lie next to the border's.
TEST(CompassHeading, ContinuousAcrossTheQuadrantBorders) {
  constexpr int kFar = 1000000;
  const struct {
    int a, b;
    double border;
  } cases[] = {
      {1, -kFar, 0},  {-1, -kFar, 360}, {kFar, -1, 90},  {kFar, 1, 90},
      {1, kFar, 180}, {-1, kFar, 180},  {-kFar, 1, 270}, {-kFar, -1, 270},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    EXPECT_NEAR(*CompassHeading(c.a, c.b), c.border, 0.001);
  }
  // With b below 0 and a growing from 0, the heading grows from 0 towards 90.
  double previous = *CompassHeading(0, -100);
  EXPECT_EQ(previous, 0.0);
  for (int a = 1; a <= 10000; a *= 2) {
    const double heading = *CompassHeading(a, -100);
    EXPECT_GT(heading, previous);
    EXPECT_LT(heading, 90.0);
    previous = heading;
  }
}

TEST(CompassHeading, WordsBySector) {
  const struct {
    double heading;
    const wchar_t* text;
  } cases[] = {
      {0, L"正北 0.00"},         {360, L"正北 360.00"},     {44.999999999, L"东北 45.00"},
      {0.001, L"东北 0.00"},     {90, L"正东 90.00"},       {90.5, L"东南 90.50"},
      {180, L"正南 180.00"},     {200.126, L"西南 200.13"}, {270, L"正西 270.00"},
      {359.999, L"西北 360.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(CompassHeadingText(c.heading), c.text) << c.heading;
}

}  // namespace
