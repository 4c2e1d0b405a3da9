/*
 * Fills the fix from one body, then derives a vertical rate from the height and time kept by the
 * previous parse. The field count is tested before any member is written.
 */
#include "nmea/nmea_gga.h"

#include "nmea/nmea_fields.h"

namespace {
constexpr std::size_t kFields = 14;
}  // namespace

bool CDataGPGGA::Parse(const Geo_string& body) {
  const std::vector<Geo_string> f = NmeaFields(body);
  if (f.size() < kFields) return false;
  NmeaLocalTime(f[0], hour, minute, second);
  if (f[1].empty()) {
    latitude = longitude = 0.0;
  } else {
    latitude = NmeaDegrees(f[1], f[2], L"N");
    longitude = NmeaDegrees(f[3], f[4], L"E");
  }
  quality = f[5].toInt();
  satellites = f[6].toInt();
  hdop = f[7].toDouble();
  altitude = f[8].toDouble();
  altitudeUnit = f[9];
  separation = f[10].toDouble();
  separationUnit = f[11];
  diffAge = f[12].toDouble();
  stationId = f[13].toInt();

  // The rate is measured only forward within one hour: across the hour, or
  // within one second, the last rate stays.
  const double t = minute * 60 + second;
  const double height = altitude + separation;
  // Must run before timeInHour is replaced; the test also rules out a zero divisor. From 42.1 at
  // 1800 to 43.1 at 1830: 1 / 0.5 = 2.
  if (t > timeInHour) verticalRate = (height - ellipsoidHeight) / ((t - timeInHour) / 60);
  ellipsoidHeight = height;
  timeInHour = t;
  ++updateCount;
  return true;
}

void CDataGPGGA::Clear() {
  *this = CDataGPGGA();
  // The defaults hold "M", so the units are emptied after the assignment.
  altitudeUnit.clear();
  separationUnit.clear();
}
