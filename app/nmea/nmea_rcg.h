#pragma once
// The GNSS bridge's receiver configuration ($GPRCG), in one of two forms:
//   14 values: every GpsConfig field in record order, HardType first;
//   12 values: the bridge's own reply to setconfig and setgps, the record
//              order without HardType and Glonass (ReciverType first).
// Twelve or thirteen fields are the short form, fourteen or more the whole
// record; fewer are refused.

#include "nmea/gps_config.h"
#include "nmea/nmea_record.h"

class CDataGPRCG : public CDataGPXXX {
 public:
  CDataGPRCG();
  using CDataGPXXX::Parse;
  bool Parse(const Geo_string& body) override;
  bool operator==(const CDataGPRCG&) const = default;

  GpsConfig config;          // the values of the last sentence
  bool withHardType = true;  // false after the short form: HardType and Glonass did not come
};
