/*
 * Turns comma-separated sentence text into numbers for the record parsers. NmeaUtcTime cuts the
 * digits by position, and NmeaLocalTime builds on it, adding the offset and wrapping into one day.
 * Fields too short give zeros instead of throwing, because Part bounds each cut.
 */
#include "nmea/nmea_fields.h"

#include <cstdint>

#include "geo_datetime.h"

namespace {

constexpr int kSecondsPerDay = 86400;

Geo_string Part(const Geo_string& text, std::size_t first, std::size_t count = Geo_string::npos) {
  return first < text.size() ? Geo_string(text.substr(first, count)) : Geo_string();
}

}  // namespace

std::vector<Geo_string> NmeaFields(const Geo_string& body) {
  std::vector<Geo_string> fields;
  body.split(fields, L",");
  return fields;
}

void NmeaUtcTime(const Geo_string& field, int& hour, int& minute, int& second) {
  hour = Part(field, 0, 2).toInt();
  minute = Part(field, 2, 2).toInt();
  second = Part(field, 4).toInt();
}

void NmeaLocalTime(const Geo_string& field, int& hour, int& minute, int& second) {
  if (field.empty()) {
    hour = minute = second = 0;
    return;
  }
  NmeaUtcTime(field, hour, minute, second);
  // 64 bits: the seconds text is not bounded, and an overflow would be undefined.
  auto local = static_cast<int>(
      (std::int64_t{hour} * 3600 + minute * 60 + std::int64_t{second} + Geo_LocalTimeOffset()) %
      kSecondsPerDay);
  // % keeps the sign: 02:00:00 with an offset of -18000 gives -10800, and a day added makes 75600,
  // which is 21:00:00.
  if (local < 0) local += kSecondsPerDay;
  hour = local / 3600;
  minute = local % 3600 / 60;
  second = local % 60;
}

double NmeaDegrees(const Geo_string& value, const Geo_string& hemisphere, const wchar_t* positive) {
  const std::size_t dot = value.find(L'.');
  const std::size_t wholeEnd = dot == Geo_string::npos ? value.size() : dot;
  // For 11630.0000 the dot is at 5, so "116" is the degrees and "30.0000" / 60 adds 0.5.
  const std::size_t minutesStart = wholeEnd >= 2 ? wholeEnd - 2 : 0;
  const double degrees =
      Part(value, 0, minutesStart).toInt() + Part(value, minutesStart).toDouble() / 60;
  return hemisphere == positive ? degrees : -degrees;
}
