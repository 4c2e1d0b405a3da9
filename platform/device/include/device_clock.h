#pragma once
// The device clock as the handheld reads and sets it. Setting the clock
// needs a privilege and changes the whole machine, so callers decide
// whether to try at all; tests run a test clock instead, which stands
// still at the time it was given and records every time it is set to.

#include <cstdint>
#include <vector>

struct SYSTEMTIME {
  std::uint16_t wYear;
  std::uint16_t wMonth;      // 1-12
  std::uint16_t wDayOfWeek;  // 0 Sunday - 6 Saturday
  std::uint16_t wDay;
  std::uint16_t wHour;
  std::uint16_t wMinute;
  std::uint16_t wSecond;
  std::uint16_t wMilliseconds;
};

// The local time: the system clock's UTC plus Geo_LocalTimeOffset, or the
// test clock's time while it runs.
void GetLocalTime(SYSTEMTIME* time);

// The system clock becomes the local `time` less Geo_LocalTimeOffset (the
// day of week is not read). False, with nothing changed, for a null or
// impossible date and time, or when the clock may not be set. While the
// test clock runs, the test clock takes the time instead.
bool SetLocalTime(const SYSTEMTIME* time);

// From now on GetLocalTime reads `now` and SetLocalTime sets the test clock;
// the times set before are forgotten.
void UseTestClock(const SYSTEMTIME& now);
// The test clock refuses every setting while `refuse` holds, as a clock
// without the privilege does.
void RefuseTestClockSettings(bool refuse);
// The times the test clock was set to, oldest first.
std::vector<SYSTEMTIME> TestClockSettings();
// Back to the system clock.
void UseSystemClock();
