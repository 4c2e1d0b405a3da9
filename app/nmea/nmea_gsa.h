#pragma once
// DOP and active satellites ($GPGSA). Minimum 17 fields:
//   0 mode   1 fix type   2-13 PRNs used   14 PDOP   15 HDOP   16 VDOP

#include <vector>

#include "nmea/nmea_record.h"

class CDataGPGSA : public CDataGPXXX {
 public:
  using CDataGPXXX::Parse;
  bool Parse(const Geo_string& body) override;
  // Numbers 0, texts and the list empty: the state of a source switched off.
  void Clear();
  bool operator==(const CDataGPGSA&) const = default;

  Geo_string mode = L"M";  // M manual, A automatic
  int fixType = 1;         // 1 none, 2 2D, 3 3D
  std::vector<int> prns;   // the non-empty PRN fields in order, refilled by every parse
  double pdop = 0.0;
  double hdop = 0.0;
  double vdop = 0.0;
  int updateCount = 0;  // + 1 per successful parse
};
