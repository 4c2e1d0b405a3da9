/*
 * Takes speed and course, then converts the UTC date and time to local ones through a count of
 * seconds, so the offset can move the date too. The date is read into locals first, so one that
 * fails leaves the stored date and time alone.
 */
#include "nmea/nmea_rmc.h"

#include "geo_datetime.h"
#include "nmea/nmea_fields.h"

namespace {

constexpr std::size_t kFields = 11;

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// ddmmyy, six digits naming a day of the calendar; years 2000-2099.
bool ReadDate(const Geo_string& field, int& year, int& month, int& day) {
  if (field.size() != 6) return false;
  // The length alone would let " 11224" and "-11224" through to toInt.
  for (const wchar_t c : field)
    if (c < L'0' || c > L'9') return false;
  day = Geo_string(field.substr(0, 2)).toInt();
  month = Geo_string(field.substr(2, 2)).toInt();
  year = 2000 + Geo_string(field.substr(4, 2)).toInt();
  // The month test comes first because DaysInMonth indexes its table with month - 1.
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

}  // namespace

bool CDataGPRMC::Parse(const Geo_string& body) {
  const std::vector<Geo_string> f = NmeaFields(body);
  if (f.size() < kFields) return false;
  speed = f[6].toDouble();
  course = f[7].toDouble();
  int y, mo, d;
  if (!ReadDate(f[8], y, mo, d)) return true;
  int h, mi, s;
  NmeaUtcTime(f[0], h, mi, s);
  const std::int64_t utc = Geo_DateToSeconds(y, mo, d, h, mi, s);
  Geo_UtcToLocalDate(utc, year, month, day, hour, minute, second);
  return true;
}
