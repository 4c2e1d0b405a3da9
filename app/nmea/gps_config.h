#pragma once
// The receiver settings record: which receiver the program reads and how,
// and the differential settings mirrored to the GNSS bridge. Stored in the
// configuration file's VeltoGPS_Config section under the field names below,
// and carried whole by the bridge's receiver-configuration sentence.

#include "geo_string.h"

struct GpsConfig {
  int HardType = 2;                  // receiver type (receiver_type.h)
  int ReciverType = 24;              // receiver model code, stored and exchanged only
  int Port = 4;                      // serial port number (COM1 = 1)
  int Baud = 4800;                   // serial baud rate
  int Glonass = 0;                   // GLONASS switch sent to the bridge
  int DGPSSource = 0;                // differential source; 7 is a network source
  int DGPSPort = 0;                  // differential server port
  Geo_string DGPSIP = L"127.0.0.1";  // differential server address
  int DGPSSourceBase = 0;            // sent to the bridge
  int DGPServerType = 0;             // sent to the bridge
  Geo_string DGPSNtripServerName;    // NTRIP server name, sent to the bridge
  Geo_string DGPSUserName;           // caster user name
  Geo_string DGPSPassWord;           // caster password: never logged
  int DGPStationID = 0;              // reference station id

  bool operator==(const GpsConfig&) const = default;
};

// One field of the record: its name, which is also its key in the
// configuration file, and its member.
struct GpsConfigField {
  const char* name;
  int GpsConfig::*number;       // set for an integer field
  Geo_string GpsConfig::*text;  // set for a text field
};

// The fields in record order, which is the order of the configuration
// file's keys and of the values of the receiver-configuration sentence.
inline constexpr GpsConfigField kGpsConfigFields[] = {
    {"HardType", &GpsConfig::HardType, nullptr},
    {"ReciverType", &GpsConfig::ReciverType, nullptr},
    {"Port", &GpsConfig::Port, nullptr},
    {"Baud", &GpsConfig::Baud, nullptr},
    {"Glonass", &GpsConfig::Glonass, nullptr},
    {"DGPSSource", &GpsConfig::DGPSSource, nullptr},
    {"DGPSPort", &GpsConfig::DGPSPort, nullptr},
    {"DGPSIP", nullptr, &GpsConfig::DGPSIP},
    {"DGPSSourceBase", &GpsConfig::DGPSSourceBase, nullptr},
    {"DGPServerType", &GpsConfig::DGPServerType, nullptr},
    {"DGPSNtripServerName", nullptr, &GpsConfig::DGPSNtripServerName},
    {"DGPSUserName", nullptr, &GpsConfig::DGPSUserName},
    {"DGPSPassWord", nullptr, &GpsConfig::DGPSPassWord},
    {"DGPStationID", &GpsConfig::DGPStationID, nullptr},
};
