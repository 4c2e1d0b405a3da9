/*
 * Replaces the mode, satellite list and DOP values together from one body, once the field count is
 * checked.
 */
#include "nmea/nmea_gsa.h"

#include "nmea/nmea_fields.h"

namespace {
constexpr std::size_t kFields = 17;
constexpr std::size_t kFirstPrn = 2;
constexpr std::size_t kPrnSlots = 12;
}  // namespace

bool CDataGPGSA::Parse(const Geo_string& body) {
  const std::vector<Geo_string> f = NmeaFields(body);
  if (f.size() < kFields) return false;
  mode = f[0];
  fixType = f[1].toInt();
  prns.clear();
  for (std::size_t i = kFirstPrn; i < kFirstPrn + kPrnSlots; ++i)
    if (!f[i].empty()) prns.push_back(f[i].toInt());
  pdop = f[14].toDouble();
  hdop = f[15].toDouble();
  vdop = f[16].toDouble();
  ++updateCount;
  return true;
}

void CDataGPGSA::Clear() {
  *this = CDataGPGSA();
  // The defaults are "M" and 1, so both are reset after the assignment.
  mode.clear();
  fixType = 0;
}
