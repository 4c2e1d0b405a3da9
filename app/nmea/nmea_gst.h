#pragma once
// Error statistics ($GPGST). Minimum 8 fields, every value a real:
//   0 UTC time as sent   1 RMS of the pseudorange residuals
//   2-4 error ellipse semi-major, semi-minor (m), orientation (degrees)
//   5-7 latitude, longitude, altitude standard deviations (m)
// An empty field keeps its value.

#include "nmea/nmea_record.h"

class CDataGPGST : public CDataGPXXX {
 public:
  using CDataGPXXX::Parse;
  bool Parse(const Geo_string& body) override;
  bool operator==(const CDataGPGST&) const = default;

  // 100.0: no statistics yet, an accuracy far worse than any real one.
  double utcTime = 0.0;
  double rms = 100.0;
  double semiMajor = 100.0;
  double semiMinor = 100.0;
  double orientation = 100.0;
  double latitudeError = 100.0;
  double longitudeError = 100.0;
  double altitudeError = 100.0;
};
