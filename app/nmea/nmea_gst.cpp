/*
 * Lets a body update just the statistics it carries, so a record can mix values of several
 * sentences.
 */
#include "nmea/nmea_gst.h"

#include "nmea/nmea_fields.h"

namespace {
constexpr std::size_t kFields = 8;
}  // namespace

bool CDataGPGST::Parse(const Geo_string& body) {
  const std::vector<Geo_string> f = NmeaFields(body);
  if (f.size() < kFields) return false;
  // Index i is both field number and target, so this order must follow the sentence.
  double* const values[kFields] = {&utcTime,     &rms,           &semiMajor,      &semiMinor,
                                   &orientation, &latitudeError, &longitudeError, &altitudeError};
  for (std::size_t i = 0; i < kFields; ++i)
    if (!f[i].empty()) *values[i] = f[i].toDouble();
  return true;
}
