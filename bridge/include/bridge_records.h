#pragma once
// What the bridge keeps of the receiver for its sentences: one plain
// record per sentence, written by the receiver's event handlers and read
// by the sentence builders, each under its own lock. Times are UTC.

#include <vector>

#include "geo_string.h"

// $GPGGA.
struct GgaRecord {
  int hour = 0;
  int minute = 0;
  int second = 0;
  double latitude = 0.0;   // degrees, south negative
  double longitude = 0.0;  // degrees, west negative
  int quality = 0;         // 1 or 0, from the last status event
  int satellites = 0;
  double hdop = 0.0;  // never set by the bridge
  double altitude = 0.0;
};

// $GPGSA.
struct GsaRecord {
  Geo_string mode = L"M";  // never changes
  int fixType = 1;         // never changes
  std::vector<int> used;   // numbers of the satellites used, in list order
  double pdop = 0.0;
  double hdop = 0.0;
  double vdop = 0.0;  // never set by the bridge
};

struct GsvSatellite {
  int number = 0;
  int elevation = 0;
  int azimuth = 0;
  int snr = 0;
};

// $GPGSV: all satellites in one sentence.
struct GsvRecord {
  int total = 1;
  int number = 1;
  int inView = 0;
  std::vector<GsvSatellite> satellites;
};

// $GPRMC.
struct RmcRecord {
  double course = 0.0;  // value A of the velocity
  double speed = 0.0;   // value B of the velocity
  int hour = 0;
  int minute = 0;
  int second = 0;
  int year = 0;  // two digits: year - 2000
  int month = 0;
  int day = 0;
};

// $GPRTC, the bridge's correction status.
struct RtcRecord {
  int correctionSource = 0;
  int differentialState = 0;
  int vrsLinkState = 0;
  int differentialCounter = 0;
  double accuracy = 99.9;  // until the first position
};

// $GPRCG, the receiver configuration: the twelve values of "setconfig"
// without the GLONASS value, the receiver type first.
struct RcgRecord {
  int receiverType = 24;
  int port = 4;
  int baud = 0;
  int source = 0;  // differential source
  int vrsPort = 80;
  Geo_string vrsAddress = L"127.0.0.1";
  int vrsSourceBase = 0;
  int vrsServerType = 0;
  Geo_string vrsServerName;
  Geo_string vrsUserName;
  Geo_string vrsPassword;
  int vrsStationId = 0;
};
