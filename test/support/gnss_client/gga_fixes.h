#pragma once
// The fixes the averaging tests publish into the live state, one a second.

#include "nmea/nmea_gga.h"
#include "settings/global_data.h"

namespace workspace_test {

// Fix k: second 10 + k, and a position that differs per fix.
inline CDataGPGGA Fix(int k, int quality = 4) {
  CDataGPGGA gga;
  gga.second = (10 + k) % 60;
  gga.longitude = 117.25 + k * 0.001;
  gga.latitude = 31.5 - k * 0.002;
  gga.altitude = 20 + k * 1.5;
  gga.quality = quality;
  return gga;
}

inline void Publish(const CDataGPGGA& gga) { CGlobalData::GetInstance()->SetGga(gga); }

}  // namespace workspace_test
