// Whether a fix has moved far enough from the last position report to be
// reported again, measured as the measuring tools measure a path.

#include <gtest/gtest.h>

#include "geometry/measure_routines.h"
#include "view/reported_position.h"

namespace {

// Degrees of latitude for `metres` north, by the measuring tools' rule.
double NorthDegrees(double metres) { return metres / CalcGeoDistance({0, 0, 0}, {0, 1, 0}, 1.0); }

TEST(ReportedPosition, OnlyAMoveOfMoreThanTwoMetresFromTheLastCommitCounts) {
  CReportedPosition reported;
  // Nothing committed yet: the last report is taken as (0, 0).
  EXPECT_FALSE(reported.MovedSince(0, NorthDegrees(1.99)));
  EXPECT_TRUE(reported.MovedSince(116.0, 40.0));
  reported.Commit();
  const struct {
    double metres;
    bool moved;
  } cases[] = {{2.01, true}, {1.99, false}, {0, false}, {-2.01, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metres);
    EXPECT_EQ(reported.MovedSince(116.0, 40.0 + NorthDegrees(c.metres)), c.moved);
  }
  // Tested positions stay pending until a commit takes the last of them.
  EXPECT_TRUE(reported.MovedSince(116.0, 40.0 + NorthDegrees(2.5)));
  EXPECT_FALSE(reported.MovedSince(116.0, 40.0 + NorthDegrees(0.5)));
  EXPECT_TRUE(reported.MovedSince(116.0, 40.0 + NorthDegrees(2.5)));
  reported.Commit();
  EXPECT_FALSE(reported.MovedSince(116.0, 40.0 + NorthDegrees(2.5 + 1.99)));
  EXPECT_TRUE(reported.MovedSince(116.0, 40.0 + NorthDegrees(2.5 - 2.01)));
}

}  // namespace
