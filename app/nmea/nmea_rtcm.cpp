/*
 * Copies the first five fields into the status record once their number is checked; further ones
 * are ignored.
 */
#include "nmea/nmea_rtcm.h"

#include "nmea/nmea_fields.h"

namespace {
constexpr std::size_t kFields = 5;
}  // namespace

bool CDataGPRTCM::Parse(const Geo_string& body) {
  const std::vector<Geo_string> f = NmeaFields(body);
  if (f.size() < kFields) return false;
  corrSource = f[0].toInt();
  diffState = f[1].toInt();
  linkState = f[2].toInt();
  receivedBytes = f[3].toInt();
  accuracy = f[4].toDouble();
  return true;
}
