#pragma once
// Recommended minimum data ($GPRMC). Minimum 11 fields:
//   0 hhmmss.ss UTC   1 status   2-5 position   6 speed (knots)
//   7 course (degrees)   8 ddmmyy UTC   9-10 magnetic variation
// Status, position and variation are not read. The UTC date and time
// become the local date and time, the date advancing past midnight.

#include "nmea/nmea_record.h"

class CDataGPRMC : public CDataGPXXX {
 public:
  using CDataGPXXX::Parse;
  // An empty or malformed date keeps the last date and time; speed and
  // course are taken all the same.
  bool Parse(const Geo_string& body) override;
  // All 0: the state of a source switched off.
  void Clear() { *this = CDataGPRMC(); }
  bool operator==(const CDataGPRMC&) const = default;

  double course = 0.0;  // over ground, degrees
  double speed = 0.0;   // over ground, knots
  int hour = 0;         // local date and time
  int minute = 0;
  int second = 0;
  int year = 0;
  int month = 0;
  int day = 0;
};
