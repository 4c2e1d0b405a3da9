// Calendar dates and 32-bit second counts, with days counted from
// 1970-01-01 in the Gregorian calendar, and their text.

#include "geo_datetime.h"

#include "geo_env_setting.h"

namespace {

// The handheld turns the UTC of a GNSS fix into local time eight hours
// ahead in this direction only, unless the deployment names its own zone.
constexpr int kDefaultLocalShift = 8 * 3600;
constexpr int kSecondsPerDay = 86400;

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int yearLength(int year) { return isLeap(year) ? 366 : 365; }

// Days before the first of each month, and the year's length last.
constexpr int kCommonYear[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kLeapYear[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// The month (1-12) whose first day is at most dayOfYear, by bisection.
int monthOf(const int (&table)[13], int dayOfYear) {
  int low = 0;
  int high = 12;  // table[low] <= dayOfYear < table[high]
  while (high - low > 1) {
    const int middle = (low + high) / 2;
    if (table[middle] <= dayOfYear) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low + 1;
}

// The date and time of seconds since 1970-01-01 00:00:00 on one clock.
void SplitSeconds(std::int64_t t, int& year, int& month, int& day, int& hour, int& minute,
                  int& second) {
  auto days = static_cast<int>(t / kSecondsPerDay);
  auto rest = static_cast<int>(t - std::int64_t{kSecondsPerDay} * days);
  if (rest < 0) {
    rest += kSecondsPerDay;
    days -= 1;
  }

  int dayOfYear;
  if (days >= 0) {
    const int q = days / 366;
    year = 1970 + q;
    dayOfYear = days - 365 * q - (q + 1) / 4 + (q + 69) / 100 - (q + 369) / 400;
    while (dayOfYear >= yearLength(year)) {
      dayOfYear -= yearLength(year);
      year += 1;
    }
  } else {
    year = 1970;
    dayOfYear = days;
    while (dayOfYear < 0) {
      year -= 1;
      dayOfYear += yearLength(year);
    }
  }

  const int(&table)[13] = isLeap(year) ? kLeapYear : kCommonYear;
  month = monthOf(table, dayOfYear);
  day = dayOfYear - table[month - 1] + 1;
  hour = rest / 3600;
  minute = rest % 3600 / 60;
  second = rest % 60;
}

}  // namespace

// March-based months put the leap day at the end of the counted year. All
// arithmetic is unsigned 32-bit, so dates before 1970 wrap to the count
// that reads back as a negative number.
std::uint32_t Geo_DateToSeconds(int year, int month, int day, int hour, int minute, int second) {
  int m = month - 2;
  int y = year;
  if (m <= 0) {
    m += 12;
    y -= 1;
  }
  const auto um = static_cast<std::uint32_t>(m);
  const auto uy = static_cast<std::uint32_t>(y);
  const std::uint32_t days = 367u * um / 12u - uy / 100u + uy / 400u + 365u * uy + uy / 4u +
                             static_cast<std::uint32_t>(day) - 719499u;
  return ((days * 24u + static_cast<std::uint32_t>(hour)) * 60u +
          static_cast<std::uint32_t>(minute)) *
             60u +
         static_cast<std::uint32_t>(second);
}

int Geo_LocalTimeOffset() {
  const std::optional<long> offset = Geo_GetEnvNumber("OMBRIX_UTC_OFFSET");
  if (!offset || *offset <= -kSecondsPerDay || *offset >= kSecondsPerDay) {
    return kDefaultLocalShift;
  }
  return static_cast<int>(*offset);
}

void Geo_SecondsToDate(std::uint32_t seconds, int& year, int& month, int& day, int& hour,
                       int& minute, int& second) {
  // The sum wraps modulo 2^32 and reads back as signed: no count overflows.
  const auto shift = static_cast<std::uint32_t>(Geo_LocalTimeOffset());
  SplitSeconds(static_cast<std::int32_t>(seconds + shift), year, month, day, hour, minute, second);
}

void Geo_UtcToLocalDate(std::int64_t seconds, int& year, int& month, int& day, int& hour,
                        int& minute, int& second) {
  SplitSeconds(seconds + Geo_LocalTimeOffset(), year, month, day, hour, minute, second);
}

Geo_string Geo_FormatDateTime(std::uint32_t seconds, const wchar_t* format) {
  if (format == nullptr || *format == L'\0') {
    format = L"%04d-%02d-%02d %02d:%02d:%02d";
  }
  int year, month, day, hour, minute, second;
  Geo_SecondsToDate(seconds, year, month, day, hour, minute, second);
  Geo_string text;
  text.format(format, year, month, day, hour, minute, second);
  return text;
}
