#pragma once
// The device clock as the handheld reads it.

#include <cstdint>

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

// The local time: the system clock's UTC plus Geo_LocalTimeOffset.
void GetLocalTime(SYSTEMTIME* time);
