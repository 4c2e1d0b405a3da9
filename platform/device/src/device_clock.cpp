/*
 * Reads and sets the local date and time, either on the system clock or on a test clock that
 * stands still until it is set. GetLocalTime and SetLocalTime first look, under its mutex, whether
 * the test clock has a time, and turn to the system only when it has none. UseTestClock starts it
 * and UseSystemClock ends it; in between, the accepted settings are kept for tests to read.
 */
#include "device_clock.h"

#include <time.h>

#include <chrono>
#include <mutex>
#include <optional>

#include "geo_datetime.h"

namespace {

using namespace std::chrono;

struct TestClock {
  std::mutex mutex;
  std::optional<SYSTEMTIME> now;  // while the test clock runs
  bool refuse = false;
  std::vector<SYSTEMTIME> settings;
};

TestClock& Test() {
  static TestClock clock;
  return clock;
}

// Seconds since 1970 of a local date and time read as UTC; none for an
// impossible one.
std::optional<std::int64_t> LocalSeconds(const SYSTEMTIME& t) {
  const year_month_day date{year{t.wYear}, month{t.wMonth}, day{t.wDay}};
  if (!date.ok() || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 || t.wMilliseconds > 999)
    return std::nullopt;
  // 1970-01-02 00:01:05 gives 1 * 86400 + 0 + 60 + 5 = 86465. The milliseconds are checked above
  // but left out; SetLocalTime adds them itself.
  return sys_days{date}.time_since_epoch().count() * 86400LL + t.wHour * 3600 + t.wMinute * 60 +
         t.wSecond;
}

}  // namespace

void GetLocalTime(SYSTEMTIME* time) {
  {
    TestClock& test = Test();
    std::lock_guard lock(test.mutex);
    if (test.now) {
      *time = *test.now;
      return;
    }
  }
  // Seconds and milliseconds come from this one reading, so they belong together: 1500 gives
  // second 1 and millisecond 500.
  const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  int year, month, day, hour, minute, second;
  // The clock is past 1970: no negative division.
  Geo_UtcToLocalDate(now / 1000, year, month, day, hour, minute, second);
  const weekday dayOfWeek{sys_days{std::chrono::year{year} / month / day}};
  *time = {static_cast<std::uint16_t>(year),
           static_cast<std::uint16_t>(month),
           static_cast<std::uint16_t>(dayOfWeek.c_encoding()),
           static_cast<std::uint16_t>(day),
           static_cast<std::uint16_t>(hour),
           static_cast<std::uint16_t>(minute),
           static_cast<std::uint16_t>(second),
           static_cast<std::uint16_t>(now % 1000)};
}

bool SetLocalTime(const SYSTEMTIME* time) {
  if (!time) return false;
  // Checked before the test clock is consulted, so an impossible date is refused there too and
  // does not enter its settings.
  const std::optional<std::int64_t> local = LocalSeconds(*time);
  if (!local) return false;
  {
    TestClock& test = Test();
    std::lock_guard lock(test.mutex);
    if (test.now) {
      if (test.refuse) return false;
      test.settings.push_back(*time);
      test.now = *time;
      return true;
    }
  }
  timespec utc{};
  // The offset is local time less UTC: at 3600, a local 10:00 is set as 09:00 UTC.
  utc.tv_sec = static_cast<time_t>(*local - Geo_LocalTimeOffset());
  utc.tv_nsec = static_cast<long>(time->wMilliseconds) * 1000000L;
  // The system lets only a privileged process set this clock; for others the call fails and the
  // answer is false.
  return clock_settime(CLOCK_REALTIME, &utc) == 0;
}

void UseTestClock(const SYSTEMTIME& now) {
  TestClock& test = Test();
  std::lock_guard lock(test.mutex);
  test.now = now;
  test.settings.clear();
}

void RefuseTestClockSettings(bool refuse) {
  TestClock& test = Test();
  std::lock_guard lock(test.mutex);
  test.refuse = refuse;
}

std::vector<SYSTEMTIME> TestClockSettings() {
  TestClock& test = Test();
  std::lock_guard lock(test.mutex);
  return test.settings;
}

void UseSystemClock() {
  TestClock& test = Test();
  std::lock_guard lock(test.mutex);
  test.now.reset();
  test.refuse = false;
  test.settings.clear();
}
