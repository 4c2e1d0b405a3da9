/*
 * Shifts the time of day to local time and copies the date unshifted, so the two can belong to
 * different days.
 */
#include "nmea/nmea_zda.h"

#include "nmea/nmea_fields.h"

namespace {
constexpr std::size_t kFields = 6;
}  // namespace

bool CDataGPZDA::Parse(const Geo_string& body) {
  const std::vector<Geo_string> f = NmeaFields(body);
  if (f.size() < kFields) return false;
  NmeaLocalTime(f[0], hour, minute, second);
  day = f[1].toInt();
  month = f[2].toInt();
  year = f[3].toInt();
  return true;
}
