// Dates against Python's calendar.timegm, their text, and the local time offset.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <vector>

#include "geo_datetime.h"
#include "peer_program.h"

namespace {
// Month and day count from 1. The tables below fill the fields by position, so their order
// matters.
struct Instant {
  int year, month, day, hour, minute, second;
};
}  // namespace

// The two directions differ: Geo_DateToSeconds takes its fields as UTC, while Geo_SecondsToDate
// adds the local offset, 28800 by default. So 951868800 comes from midnight on 1 March 2000 but
// reads back as 08:00.
TEST(GeoDate, KnownCounts) {
  EXPECT_EQ(Geo_DateToSeconds(1970, 1, 1, 0, 0, 0), 0u);
  EXPECT_EQ(Geo_DateToSeconds(2000, 3, 1, 0, 0, 0), 951868800u);
  struct Case {
    std::int64_t seconds;
    Instant local;
  } cases[] = {
      {0, {1970, 1, 1, 8, 0, 0}},
      {951868800, {2000, 3, 1, 8, 0, 0}},
      {1078012800, {2004, 2, 29, 8, 0, 0}},
      {946656000, {2000, 1, 1, 0, 0, 0}},
      {-28801, {1969, 12, 31, 23, 59, 59}},
      // At both ends of the signed count the shift no longer overflows.
      {2147483647 - 28800, {2038, 1, 19, 3, 14, 7}},
      {-2147483647 - 1, {1901, 12, 14, 4, 45, 52}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    Instant got{};
    // Counts before 1970 travel as wrapped unsigned values: -28801 goes in as 4294938495. It has
    // to be read as signed again, so that adding 28800 gives -1, the last second of 1969.
    Geo_SecondsToDate(static_cast<std::uint32_t>(c.seconds), got.year, got.month, got.day, got.hour,
                      got.minute, got.second);
    EXPECT_EQ(got.year, c.local.year);
    EXPECT_EQ(got.month, c.local.month);
    EXPECT_EQ(got.day, c.local.day);
    EXPECT_EQ(got.hour, c.local.hour);
    EXPECT_EQ(got.minute, c.local.minute);
    EXPECT_EQ(got.second, c.local.second);
  }
}

// A table of instants from 1902 to 2038 (every month boundary region, leap
// days, ends of years) through timegm, and back through the local shift.
TEST(GeoDate, RoundTripsMatchPythonTimegm) {
  std::vector<Instant> instants;
  for (int year = 1902; year <= 2037; year += 1) {
    // Years divisible by 4 take all twelve months; the others take only January, June and
    // November.
    for (int month = 1; month <= 12; month += (year % 4 == 0 ? 1 : 5)) {
      const int lastDay = month == 2
                              ? (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 29 : 28)
                          : (month == 4 || month == 6 || month == 9 || month == 11) ? 30
                                                                                    : 31;
      instants.push_back({year, month, 1, 0, 0, 0});
      instants.push_back({year, month, lastDay, 23, 59, 59});
      // Varies the time of day with the date, always within range: February 2000 gives 08:26:20 on
      // the 15th.
      instants.push_back({year, month, 15, (year * 7) % 24, (month * 13) % 60, year % 60});
    }
  }
  // The last instant a signed 32-bit count can hold, 2147483647.
  instants.push_back({2038, 1, 19, 3, 14, 7});
  std::ostringstream input;
  for (const auto& i : instants) {
    input << i.year << ' ' << i.month << ' ' << i.day << ' ' << i.hour << ' ' << i.minute << ' '
          << i.second << '\n';
  }
  const ombrix_test::ProgramRun python = ombrix_test::RunProgram(
      {"/usr/bin/python3", "-c",
       "import sys, calendar\n"
       "for line in sys.stdin: print(calendar.timegm(tuple(int(f) for f in line.split())))"},
      input.str());
  ASSERT_EQ(python.status, 0);
  std::istringstream output(python.output);
  // Python prints one count for each input line in the same order, so walking the table again
  // pairs each instant with its own count.
  for (const auto& i : instants) {
    SCOPED_TRACE(testing::Message() << i.year << '-' << i.month << '-' << i.day << ' ' << i.hour
                                    << ':' << i.minute << ':' << i.second);
    long long expected = 0;
    // Stops the test when the output runs short or is not a number, since the later pairs would
    // mean nothing.
    ASSERT_TRUE(output >> expected);
    const std::uint32_t seconds =
        Geo_DateToSeconds(i.year, i.month, i.day, i.hour, i.minute, i.second);
    // Python gives negative counts before 1970, so the unsigned result is compared as signed.
    EXPECT_EQ(static_cast<std::int32_t>(seconds), expected);
    Instant back{};
    // Takes off beforehand the eight hours that Geo_SecondsToDate adds, so the original fields
    // must return. For a count of 0 the subtraction wraps to 4294938496, which is -28800 as
    // signed, and the shift brings it back to 0. This relies on OMBRIX_UTC_OFFSET being unset.
    Geo_SecondsToDate(seconds - 8 * 3600, back.year, back.month, back.day, back.hour, back.minute,
                      back.second);
    EXPECT_EQ(back.year, i.year);
    EXPECT_EQ(back.month, i.month);
    EXPECT_EQ(back.day, i.day);
    EXPECT_EQ(back.hour, i.hour);
    EXPECT_EQ(back.minute, i.minute);
    EXPECT_EQ(back.second, i.second);
  }
}

// A null and an empty pattern both give the default layout. A pattern of its own takes the fields
// in order from the year and may use fewer than six; plain %d does not pad, hence "2000/3".
TEST(GeoDate, FormatDateTime) {
  EXPECT_EQ(Geo_FormatDateTime(0, nullptr), L"1970-01-01 08:00:00");
  EXPECT_EQ(Geo_FormatDateTime(0, L""), L"1970-01-01 08:00:00");
  EXPECT_EQ(Geo_FormatDateTime(951868800, L"%d/%d"), L"2000/3");
  EXPECT_EQ(Geo_FormatDateTime(static_cast<std::uint32_t>(-28801)), L"1969-12-31 23:59:59");
}

namespace {

// Sets OMBRIX_UTC_OFFSET for one scope (null: unset), unset again after.
struct UtcOffsetSetting {
  explicit UtcOffsetSetting(const char* seconds) {
    // An empty string is set as such, which keeps "empty" and "unset" two separate cases.
    if (seconds)
      setenv("OMBRIX_UTC_OFFSET", seconds, 1);
    else
      unsetenv("OMBRIX_UTC_OFFSET");
  }
  ~UtcOffsetSetting() { unsetenv("OMBRIX_UTC_OFFSET"); }
};

}  // namespace

// The whole text must be a decimal number, with at most one sign, from -86399 to 86399; otherwise
// the offset is 28800. So "3600 " gives 28800 and not 3600, while "0" is a valid offset and not a
// failure.
TEST(GeoDate, LocalTimeOffsetSetting) {
  const struct {
    const char* setting;
    int offset;
  } cases[] = {
      {nullptr, 28800},   {"", 28800},
      {"0", 0},           {"-18000", -18000},
      {"+19800", 19800},  {"86399", 86399},
      {"-86399", -86399}, {"86400", 28800},
      {"-86400", 28800},  {"3600 ", 28800},
      {" 3600", 28800},   {"1e3", 28800},
      {"+-5", 28800},     {"99999999999999999999", 28800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "unset");
    // Needs a name: an unnamed temporary would unset the variable before the next line reads it.
    // The offset must also follow each change, as the cases run in one process.
    const UtcOffsetSetting setting(c.setting);
    EXPECT_EQ(Geo_LocalTimeOffset(), c.offset);
  }
}

// Five hours before midnight UTC on 1 March 2000 falls on the leap day, so a negative offset has
// to step back over the month's start.
TEST(GeoDate, SecondsToDateFollowsTheOffset) {
  const UtcOffsetSetting setting("-18000");
  EXPECT_EQ(Geo_FormatDateTime(0), L"1969-12-31 19:00:00");
  EXPECT_EQ(Geo_FormatDateTime(951868800), L"2000-02-29 19:00:00");
}

// 64-bit counts: no wrap in 2038, and the offset either way.
TEST(GeoDate, UtcToLocalDate) {
  // The count 2208988800 is the start of 2040 in UTC; taking 28800 off makes it local midnight.
  // With -19800, the start of 2025 in UTC becomes 18:30 on the last day of 2024, so half hours and
  // the change of year are both covered.
  const struct {
    const char* setting;
    std::int64_t seconds;
    Instant local;
  } cases[] = {
      {nullptr, 0, {1970, 1, 1, 8, 0, 0}},
      {nullptr, 2147483647, {2038, 1, 19, 11, 14, 7}},
      {nullptr, 2208988800LL - 28800, {2040, 1, 1, 0, 0, 0}},
      {nullptr, 4102444800LL, {2100, 1, 1, 8, 0, 0}},
      {"0", -1, {1969, 12, 31, 23, 59, 59}},
      {"-19800", 1735689600, {2024, 12, 31, 18, 30, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    const UtcOffsetSetting setting(c.setting);
    Instant got{};
    Geo_UtcToLocalDate(c.seconds, got.year, got.month, got.day, got.hour, got.minute, got.second);
    // Compared as one list, so a failure shows all six fields together.
    EXPECT_EQ(std::vector<int>({got.year, got.month, got.day, got.hour, got.minute, got.second}),
              std::vector<int>({c.local.year, c.local.month, c.local.day, c.local.hour,
                                c.local.minute, c.local.second}));
  }
}
