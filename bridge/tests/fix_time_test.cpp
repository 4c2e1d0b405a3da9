// The receiver's OLE fix time as whole UTC seconds and calendar fields.

#include <gtest/gtest.h>

#include "fix_time.h"
#include "geo_datetime.h"
#include "receiver_scenario.h"

namespace {

TEST(FixTime, WholeSecondsKeepTheirSecond) {
  const struct {
    int year, month, day, hour, minute, second;
  } cases[] = {
      {2013, 12, 31, 23, 59, 59},  // cut without rounding, this gave 23:59:58
      {2014, 1, 1, 0, 0, 0},      {2014, 3, 15, 8, 5, 3},  {1970, 1, 1, 0, 0, 0},
      {2000, 2, 29, 12, 0, 1},    {2038, 1, 19, 3, 14, 8},
  };
  for (const auto& c : cases) {
    const std::int64_t seconds =
        Geo_DateToSeconds(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(FixTimeToSeconds(OleDateOfSeconds(seconds)), seconds) << c.year << " " << c.hour;
    const UtcFields utc = SecondsToUtc(seconds);
    EXPECT_EQ((std::vector<int>{utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second}),
              (std::vector<int>{c.year, c.month, c.day, c.hour, c.minute, c.second}));
  }
}

// Every second of a day, as the receiver hands it over.
TEST(FixTime, NoSecondOfADayIsLost) {
  const std::int64_t midnight = Geo_DateToSeconds(2013, 12, 31, 0, 0, 0);
  int lost = 0;
  for (std::int64_t s = midnight; s < midnight + 86400; ++s) {
    if (FixTimeToSeconds(OleDateOfSeconds(s)) != s) ++lost;
  }
  EXPECT_EQ(lost, 0);
}

// Fractions below the second are cut after rounding to the millisecond.
TEST(FixTime, FractionsAreCutAfterTheMillisecond) {
  const double second = 1.0 / 86400.0;
  const double base = OleDateOfSeconds(1000);
  const struct {
    double fraction;
    std::int64_t expected;
  } cases[] = {{0.4, 1000}, {0.999, 1000}, {0.9996, 1001}, {-0.0004, 1000}, {-0.002, 999}};
  for (const auto& c : cases) {
    EXPECT_EQ(FixTimeToSeconds(base + c.fraction * second), c.expected) << c.fraction;
  }
}

}  // namespace
