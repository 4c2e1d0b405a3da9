/*
 * Reads a configuration body by walking kGpsConfigFields, whose order is the order of the values.
 * The field count picks the form, and the table entry decides whether a value is stored as text or
 * as a number. After a short form, the two skipped fields keep their earlier values.
 */
#include "nmea/nmea_rcg.h"

#include <iterator>

#include "nmea/nmea_fields.h"

namespace {

constexpr std::size_t kShortFields = 12;
constexpr std::size_t kWholeFields = std::size(kGpsConfigFields);

bool InShortForm(const GpsConfigField& field) {
  return field.number != &GpsConfig::HardType && field.number != &GpsConfig::Glonass;
}

}  // namespace

// The bridge's record before any sentence: no receiver type, its own VRS
// port, and "none" for the caster texts.
CDataGPRCG::CDataGPRCG() {
  config.HardType = 0;
  config.DGPSPort = 80;
  config.DGPSNtripServerName = L"none";
  config.DGPSUserName = L"none";
  config.DGPSPassWord = L"none";
}

bool CDataGPRCG::Parse(const Geo_string& body) {
  const std::vector<Geo_string> f = NmeaFields(body);
  if (f.size() < kShortFields) return false;
  const bool whole = f.size() >= kWholeFields;
  std::size_t next = 0;
  for (const GpsConfigField& field : kGpsConfigFields) {
    if (!whole && !InShortForm(field)) continue;
    // next advances for taken fields only, so in the short form f[0] goes to ReciverType.
    const Geo_string& value = f[next++];
    if (field.text)
      config.*field.text = value;
    else
      config.*field.number = value.toInt();
  }
  withHardType = whole;
  return true;
}
