#pragma once
// The live GNSS state: the latest record of every sentence kind, the
// accuracy, the GGA event, and the correction source and differential flag
// of the receivers read directly. The GNSS reader thread writes it; the user
// interface, the map view, the averaging worker and the upload code read
// it. Every value is copied whole under its own lock.

#include "geo_sync.h"
#include "nmea/nmea_gga.h"
#include "nmea/nmea_gsa.h"
#include "nmea/nmea_gst.h"
#include "nmea/nmea_gsv.h"
#include "nmea/nmea_rmc.h"
#include "nmea/nmea_rtcm.h"
#include "nmea/nmea_zda.h"
#include "settings/locked_value.h"

struct GnssLiveState {
  LockedValue<CDataGPGGA> gga;
  LockedValue<CDataGPGSA> gsa;
  LockedValue<CDataGPGSV> gsv;
  LockedValue<CDataGPGST> gst;
  LockedValue<CDataGPZDA> zda;
  LockedValue<CDataGPRMC> rmc;
  LockedValue<double> accuracy{99.0};  // metres, horizontal
  // The bridge's correction status: read value by value while the reader
  // thread replaces it, so it is locked like the others.
  LockedValue<CDataGPRTCM> rtcm;
  Geo_Event ggaEvent{false};    // auto-reset: one wait is satisfied per GGA
  LockedValue<int> corrSource;  // correction code of a receiver read directly
  LockedValue<int> diffFlag;    // 1 while its fix is differential
};
