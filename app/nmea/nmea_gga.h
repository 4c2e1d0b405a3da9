#pragma once
// The position fix ($GPGGA). Minimum 14 fields:
//   0 hhmmss.ss UTC   1-2 ddmm.mmmm,N|S   3-4 dddmm.mmmm,E|W   5 quality
//   6 satellites   7 HDOP   8-9 altitude,unit   10-11 geoid separation,unit
//   12 differential age (s)   13 station id

#include "nmea/nmea_record.h"

class CDataGPGGA : public CDataGPXXX {
 public:
  using CDataGPXXX::Parse;
  bool Parse(const Geo_string& body) override;
  // Numbers 0, texts empty: the state of a source switched off.
  void Clear();
  bool operator==(const CDataGPGGA&) const = default;

  int hour = 0;  // local time of day; the date is not advanced
  int minute = 0;
  int second = 0;
  double latitude = 0.0;   // degrees, south negative; 0.0 with longitude when no position
  double longitude = 0.0;  // degrees, west negative
  int quality = 0;         // fix quality as sent; 0 means no fix
  int satellites = 0;
  double hdop = 0.0;
  double altitude = 0.0;  // above the geoid
  Geo_string altitudeUnit = L"M";
  double separation = 0.0;  // geoid separation
  Geo_string separationUnit = L"M";
  double diffAge = 0.0;          // seconds since the last correction
  int stationId = 0;             // differential reference station
  int updateCount = 0;           // + 1 per successful parse
  double timeInHour = 0.0;       // minute x 60 + second of the last parse
  double ellipsoidHeight = 0.0;  // altitude + separation of the last parse
  double verticalRate = 0.0;     // height units per minute
};
