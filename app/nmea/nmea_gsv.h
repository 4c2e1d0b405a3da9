#pragma once
// Satellites in view ($GPGSV, $GLGSV, $BDGSV, $GBGSV), one list for all
// systems. Minimum 7 fields:
//   0 total messages   1 message number   2 satellites in view
//   3.. blocks of four: PRN, elevation, azimuth, SNR
// A system's part of the list is rebuilt from its own message 1; a later
// message is taken only in sequence (same total, number + 1).

#include <vector>

#include "nmea/nmea_record.h"

struct SatelliteInfo {
  int prn;
  int elevation;  // degrees
  int azimuth;    // degrees
  int snr;        // dB-Hz; 0 when not tracked
  int system;     // kSystemGps, kSystemGlonass or kSystemBeidou
  bool operator==(const SatelliteInfo&) const = default;
};

constexpr int kSystemGps = 0;
constexpr int kSystemGlonass = 2;
constexpr int kSystemBeidou = 3;

class CDataGPGSV : public CDataGPXXX {
 public:
  bool Parse(const Geo_string& address, const Geo_string& body) override;
  bool Parse(const Geo_string&) override { return true; }
  // Numbers 0, the list empty: the state of a source switched off.
  void Clear() { *this = CDataGPGSV(); }
  bool operator==(const CDataGPGSV&) const = default;

  int totalMessages = 0;
  int messageNumber = 0;
  int satellitesInView = 0;
  std::vector<SatelliteInfo> satellites;
};
