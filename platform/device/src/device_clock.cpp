#include "device_clock.h"

#include <chrono>

#include "geo_datetime.h"

void GetLocalTime(SYSTEMTIME* time) {
  using namespace std::chrono;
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
