/*
 * Collects satellites of several systems into one list across multi-message groups. The address
 * gives the system, message 1 drops that system's entries, and each accepted message appends its
 * blocks. One stored total and number track the sequence for all systems together.
 */
#include "nmea/nmea_gsv.h"

#include <algorithm>
#include <cstdint>

#include "nmea/nmea_fields.h"

namespace {

constexpr std::size_t kFields = 7;
constexpr std::size_t kFirstBlock = 3;
constexpr std::size_t kBlockFields = 4;

int SystemOf(const Geo_string& address) {
  if (address.find(L"GLGSV") != Geo_string::npos) return kSystemGlonass;
  const bool beidou =
      address.find(L"BDGSV") != Geo_string::npos || address.find(L"GBGSV") != Geo_string::npos;
  if (beidou && address.find(L"GPGSV") == Geo_string::npos) return kSystemBeidou;
  return kSystemGps;
}

}  // namespace

bool CDataGPGSV::Parse(const Geo_string& address, const Geo_string& body) {
  const int system = SystemOf(address);
  const std::vector<Geo_string> f = NmeaFields(body);
  if (f.size() < kFields) return false;
  const int total = f[0].toInt();
  const int number = f[1].toInt();
  if (number == 1) {
    std::erase_if(satellites, [system](const SatelliteInfo& s) { return s.system == system; });
  } else if (total != totalMessages || number != std::int64_t{messageNumber} + 1) {
    return false;
  }
  totalMessages = total;
  messageNumber = number;
  satellitesInView = f[2].toInt();
  // The division drops an incomplete last block: 8 fields give (8 - 3) / 4 = 1.
  const std::size_t blocks = (f.size() - kFirstBlock) / kBlockFields;
  for (std::size_t b = 0; b < blocks; ++b) {
    const Geo_string* block = &f[kFirstBlock + b * kBlockFields];
    if (block[0].empty()) continue;
    satellites.push_back(
        {block[0].toInt(), block[1].toInt(), block[2].toInt(), block[3].toInt(), system});
  }
  return true;
}
