#pragma once
// Date and time ($GPZDA). Minimum 6 fields:
//   0 hhmmss.ss UTC   1 day   2 month   3 year   4-5 local zone (not read)

#include "nmea/nmea_record.h"

class CDataGPZDA : public CDataGPXXX {
 public:
  using CDataGPXXX::Parse;
  bool Parse(const Geo_string& body) override;
  bool operator==(const CDataGPZDA&) const = default;

  int hour = 0;  // local time of day; the date is not advanced
  int minute = 0;
  int second = 0;
  int year = 0;  // the date as sent
  int month = 0;
  int day = 0;
};
