#include "fix_time.h"

#include <cmath>
#include <ctime>

namespace {

constexpr double kOleDateOf1970 = 25569.0;  // days from 1899-12-30 to 1970-01-01
constexpr double kMillisecondsPerDay = 86400000.0;

}  // namespace

std::int64_t FixTimeToSeconds(double oleDate) {
  const std::int64_t milliseconds = std::llround((oleDate - kOleDateOf1970) * kMillisecondsPerDay);
  // Whole seconds towards the past, so times before 1970 keep their clock.
  return milliseconds >= 0 ? milliseconds / 1000 : -((-milliseconds + 999) / 1000);
}

UtcFields SecondsToUtc(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
}
