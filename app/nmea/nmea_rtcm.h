#pragma once
// The GNSS bridge's correction status ($GPRTC). Minimum 5 fields:
//   0 correction source   1 differential state   2 link state
//   3 received correction bytes   4 accuracy (m)
// The bridge ends the body with ",", so it arrives as 6 fields.

#include "nmea/nmea_record.h"

class CDataGPRTCM : public CDataGPXXX {
 public:
  using CDataGPXXX::Parse;
  bool Parse(const Geo_string& body) override;
  bool operator==(const CDataGPRTCM&) const = default;

  int corrSource = 0;
  int diffState = 0;
  int linkState = 0;
  int receivedBytes = 0;
  double accuracy = 99.9;  // the bridge's value before its first position
};
