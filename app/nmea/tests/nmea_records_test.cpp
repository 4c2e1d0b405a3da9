// The sentence records: field by field, what each refuses, and the local
// time they keep.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "nmea/nmea_gga.h"
#include "nmea/nmea_gsa.h"
#include "nmea/nmea_gst.h"
#include "nmea/nmea_gsv.h"
#include "nmea/nmea_rcg.h"
#include "nmea/nmea_rmc.h"
#include "nmea/nmea_rtcm.h"
#include "nmea/nmea_zda.h"
#include "slot_test_util.h"

namespace {

using korvath_map::test::SlotOf;

// Sets OMBRIX_UTC_OFFSET for one scope (null: unset) and restores it.
class UtcOffset {
 public:
  explicit UtcOffset(const char* seconds) {
    if (const char* old = getenv(kName)) m_old = old;
    if (seconds)
      setenv(kName, seconds, 1);
    else
      unsetenv(kName);
  }
  ~UtcOffset() {
    if (m_old.empty())
      unsetenv(kName);
    else
      setenv(kName, m_old.c_str(), 1);
  }

 private:
  static constexpr const char* kName = "OMBRIX_UTC_OFFSET";
  std::string m_old;
};

TEST(NmeaRecord, SlotOrder) {
  using ParseBody = bool (CDataGPXXX::*)(const Geo_string&);
  using ParseWithAddress = bool (CDataGPXXX::*)(const Geo_string&, const Geo_string&);
  // The destructor takes slots 0 and 1 under the Itanium ABI.
  EXPECT_EQ(SlotOf(static_cast<ParseWithAddress>(&CDataGPXXX::Parse)), 2);
  EXPECT_EQ(SlotOf(static_cast<ParseBody>(&CDataGPXXX::Parse)), 3);

  // Through the base: GSV parses by its address, the others by the body.
  CDataGPGSV gsv;
  CDataGPGGA gga;
  CDataGPXXX& gsvBase = gsv;
  CDataGPXXX& ggaBase = gga;
  EXPECT_TRUE(gsvBase.Parse(L"GLGSV", L"1,1,01,65,40,083,46"));
  EXPECT_EQ(gsv.satellites.size(), 1u);
  EXPECT_TRUE(gsvBase.Parse(L"garbage"));
  EXPECT_EQ(gsv.satellites.size(), 1u);
  EXPECT_TRUE(ggaBase.Parse(L"GPGGA", L"garbage"));
  EXPECT_EQ(gga, CDataGPGGA());
  EXPECT_FALSE(ggaBase.Parse(L"garbage"));
}

TEST(NmeaGga, Fields) {
  const UtcOffset offset(nullptr);
  CDataGPGGA gga;
  ASSERT_TRUE(gga.Parse(L"163000,3030.0000,S,11630.0000,E,4,12,0.8,45.2,M,-3.1,M,1.0,0128"));
  EXPECT_EQ(gga.hour, 0);  // 16 + 8, the date not advanced
  EXPECT_EQ(gga.minute, 30);
  EXPECT_EQ(gga.second, 0);
  EXPECT_DOUBLE_EQ(gga.latitude, -30.5);
  EXPECT_DOUBLE_EQ(gga.longitude, 116.5);
  EXPECT_EQ(gga.quality, 4);
  EXPECT_EQ(gga.satellites, 12);
  EXPECT_DOUBLE_EQ(gga.hdop, 0.8);
  EXPECT_DOUBLE_EQ(gga.altitude, 45.2);
  EXPECT_EQ(gga.altitudeUnit, Geo_string(L"M"));
  EXPECT_DOUBLE_EQ(gga.separation, -3.1);
  EXPECT_DOUBLE_EQ(gga.diffAge, 1.0);
  EXPECT_EQ(gga.stationId, 128);
  EXPECT_EQ(gga.updateCount, 1);
  EXPECT_DOUBLE_EQ(gga.ellipsoidHeight, 45.2 - 3.1);

  // Thirteen fields are refused and change nothing.
  const CDataGPGGA before = gga;
  EXPECT_FALSE(gga.Parse(L"163100,3030.0000,N,11630.0000,E,1,05,1.2,10.0,M,0.0,M,1.0"));
  EXPECT_EQ(gga, before);
}

TEST(NmeaGga, EdgeFields) {
  const UtcOffset offset(nullptr);
  struct Case {
    const wchar_t* body;
    int hour, minute, second;
    double latitude, longitude;
    int station;
  } cases[] = {
      // A standard fix without differential age and station.
      {L"023015.50,3001.5000,N,11630.0000,W,1,08,0.9,20.0,M,,M,,", 10, 30, 15, 30.025, -116.5, 0},
      {L"023015.50,3001.5000,S,11630.0000,E,1,08,0.9,20.0,M,,M,,", 10, 30, 15, -30.025, 116.5, 0},
      // An empty hemisphere is negative.
      {L"023015,3001.5000,,11630.0000,,1,08,0.9,20.0,M,,M,,", 10, 30, 15, -30.025, -116.5, 0},
      // An empty time is 00:00:00 itself; an empty latitude drops the longitude too.
      {L",,N,11630.0000,E,0,00,,,M,,M,,", 0, 0, 0, 0.0, 0.0, 0},
      // Three-digit degrees of latitude as some receivers pad them.
      {L"235959,03030.0000,N,00030.0000,E,1,08,0.9,20.0,M,,M,,0005", 7, 59, 59, 30.5, 0.5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.body));
    CDataGPGGA gga;
    ASSERT_TRUE(gga.Parse(c.body));
    EXPECT_EQ(gga.hour, c.hour);
    EXPECT_EQ(gga.minute, c.minute);
    EXPECT_EQ(gga.second, c.second);
    EXPECT_DOUBLE_EQ(gga.latitude, c.latitude);
    EXPECT_DOUBLE_EQ(gga.longitude, c.longitude);
    EXPECT_EQ(gga.stationId, c.station);
  }
}

TEST(NmeaGga, LocalTimeFollowsTheOffset) {
  struct Case {
    const char* offset;  // null: unset
    int hour, minute;
  } cases[] = {
      {nullptr, 0, 30}, {"28800", 0, 30}, {"0", 16, 30},           {"-18000", 11, 30},
      {"19800", 22, 0}, {"27000", 0, 0},  {"not a number", 0, 30}, {"86400", 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset ? c.offset : "unset");
    const UtcOffset offset(c.offset);
    CDataGPGGA gga;
    ASSERT_TRUE(gga.Parse(L"163000,3030.0000,N,11630.0000,E,1,05,1.2,10.0,M,0.0,M,,"));
    EXPECT_EQ(gga.hour, c.hour);
    EXPECT_EQ(gga.minute, c.minute);
  }
}

// Height units per minute, measured only forward within the hour.
TEST(NmeaGga, VerticalRate) {
  const UtcOffset offset(nullptr);
  struct Step {
    const wchar_t* time;
    const wchar_t* altitude;
    double rate;
  } steps[] = {
      {L"163000", L"45.2", 42.1 / 30},  // from the constructor's 0 at minute 0
      {L"163030", L"46.2", 2.0},        // one metre in half a minute
      {L"163030", L"50.0", 2.0},        // the same second: kept, the height taken
      {L"163130", L"45.2", -4.8},       // from 46.9 to 42.1 in a minute
      {L"170010", L"99.0", -4.8},       // across the hour: kept
      {L"170110", L"100.0", 1.0},
  };
  CDataGPGGA gga;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::wstring(s.time));
    const Geo_string body =
        Geo_string(s.time) + L",3030.0000,N,11630.0000,E,1,05,1.2," + s.altitude + L",M,-3.1,M,,";
    ASSERT_TRUE(gga.Parse(body));
    EXPECT_NEAR(gga.verticalRate, s.rate, 1e-12);
  }
  EXPECT_EQ(gga.updateCount, 6);
}

TEST(NmeaGga, ClearLeavesZeroValues) {
  CDataGPGGA gga;
  ASSERT_TRUE(gga.Parse(L"163000,3030.0000,S,11630.0000,E,4,12,0.8,45.2,M,-3.1,M,1.0,0128"));
  gga.Clear();
  EXPECT_EQ(gga.quality, 0);
  EXPECT_EQ(gga.latitude, 0.0);
  EXPECT_EQ(gga.updateCount, 0);
  EXPECT_TRUE(gga.altitudeUnit.empty());
  EXPECT_TRUE(gga.separationUnit.empty());
}

TEST(NmeaGsa, Fields) {
  CDataGPGSA gsa;
  EXPECT_EQ(gsa.mode, Geo_string(L"M"));
  EXPECT_EQ(gsa.fixType, 1);
  ASSERT_TRUE(gsa.Parse(L"A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"));
  EXPECT_EQ(gsa.mode, Geo_string(L"A"));
  EXPECT_EQ(gsa.fixType, 3);
  EXPECT_EQ(gsa.prns, (std::vector<int>{4, 5, 9, 12, 24}));
  EXPECT_DOUBLE_EQ(gsa.pdop, 2.5);
  EXPECT_DOUBLE_EQ(gsa.hdop, 1.3);
  EXPECT_DOUBLE_EQ(gsa.vdop, 2.1);
  // The list is refilled, not added to; an 18th field (the system) is ignored.
  ASSERT_TRUE(gsa.Parse(L"A,2,07,,,,,,,,,,,,3.0,2.0,1.0,1"));
  EXPECT_EQ(gsa.prns, std::vector<int>{7});
  EXPECT_EQ(gsa.updateCount, 2);

  const CDataGPGSA before = gsa;
  EXPECT_FALSE(gsa.Parse(L"A,3,04,05,,09,12,,,24,,,,,2.5,1.3"));
  EXPECT_EQ(gsa, before);
  gsa.Clear();
  EXPECT_TRUE(gsa.mode.empty());
  EXPECT_EQ(gsa.fixType, 0);
  EXPECT_TRUE(gsa.prns.empty());
}

// One sequence of sentences into one record: whether each is taken, and
// the list after it as prn:system pairs.
TEST(NmeaGsv, SequencesAndSystems) {
  struct Step {
    const wchar_t* address;
    const wchar_t* body;
    bool taken;
    std::vector<int> prnAndSystem;
  } steps[] = {
      // Message 2 of 3 before any message 1.
      {L"GPGSV", L"3,2,09,05,10,100,30", false, {}},
      {L"GPGSV",
       L"2,1,06,01,40,083,46,02,17,308,,03,07,344,,04,22,228,",
       true,
       {1, 0, 2, 0, 3, 0, 4, 0}},
      // An empty PRN drops its block.
      {L"GPGSV", L"2,2,06,,10,100,30,06,05,200,", true, {1, 0, 2, 0, 3, 0, 4, 0, 6, 0}},
      // Out of sequence: the number must follow the stored one.
      {L"GPGSV", L"2,2,06,07,10,100,30", false, {1, 0, 2, 0, 3, 0, 4, 0, 6, 0}},
      // GLONASS message 1 keeps the GPS satellites.
      {L"GLGSV",
       L"1,1,02,65,40,083,46,66,17,308,40",
       true,
       {1, 0, 2, 0, 3, 0, 4, 0, 6, 0, 65, 2, 66, 2}},
      {L"BDGSV",
       L"1,1,01,201,40,083,46",
       true,
       {1, 0, 2, 0, 3, 0, 4, 0, 6, 0, 65, 2, 66, 2, 201, 3}},
      {L"GBGSV",
       L"1,1,01,202,40,083,46",
       true,
       {1, 0, 2, 0, 3, 0, 4, 0, 6, 0, 65, 2, 66, 2, 202, 3}},
      // A new GPS message 1 rebuilds the GPS part only, at the end.
      {L"GPGSV", L"1,1,01,09,40,083,46", true, {65, 2, 66, 2, 202, 3, 9, 0}},
      // Fewer than seven fields.
      {L"GPGSV", L"1,1,01,09,40,083", false, {65, 2, 66, 2, 202, 3, 9, 0}},
      // Another talker counts as GPS; its only block has no PRN.
      {L"GNGSV", L"1,1,00,,,,", true, {65, 2, 66, 2, 202, 3}},
  };
  CDataGPGSV gsv;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::wstring(s.address) + L"," + s.body);
    const CDataGPGSV before = gsv;
    EXPECT_EQ(gsv.Parse(s.address, s.body), s.taken);
    if (!s.taken) {
      EXPECT_EQ(gsv, before);
    }
    std::vector<int> got;
    for (const SatelliteInfo& sat : gsv.satellites) {
      got.push_back(sat.prn);
      got.push_back(sat.system);
    }
    EXPECT_EQ(got, s.prnAndSystem);
  }
}

TEST(NmeaGsv, BlockFields) {
  CDataGPGSV gsv;
  ASSERT_TRUE(gsv.Parse(L"GPGSV", L"3,1,11,01,40,083,,02,,,17"));
  EXPECT_EQ(gsv.totalMessages, 3);
  EXPECT_EQ(gsv.messageNumber, 1);
  EXPECT_EQ(gsv.satellitesInView, 11);
  // An empty SNR (not tracked) reads 0.
  EXPECT_EQ(gsv.satellites,
            (std::vector<SatelliteInfo>{{1, 40, 83, 0, kSystemGps}, {2, 0, 0, 17, kSystemGps}}));
}

TEST(NmeaZda, Fields) {
  const UtcOffset offset(nullptr);
  CDataGPZDA zda;
  ASSERT_TRUE(zda.Parse(L"163000.00,31,12,2024,00,00"));
  EXPECT_EQ(zda, ([] {
              CDataGPZDA z;
              z.hour = 0;  // the date as sent, not advanced
              z.minute = 30;
              z.day = 31;
              z.month = 12;
              z.year = 2024;
              return z;
            })());
  const CDataGPZDA before = zda;
  EXPECT_FALSE(zda.Parse(L"163000.00,31,12,2024,00"));
  EXPECT_EQ(zda, before);
}

TEST(NmeaRmc, LocalDateAndTime) {
  const UtcOffset offset(nullptr);
  struct Case {
    const wchar_t* time;
    const wchar_t* date;
    int year, month, day, hour, minute, second;
  } cases[] = {
      {L"163000", L"311224", 2025, 1, 1, 0, 30, 0},
      {L"155959.99", L"311224", 2024, 12, 31, 23, 59, 59},
      {L"160000", L"280224", 2024, 2, 29, 0, 0, 0},
      {L"160000", L"280223", 2023, 3, 1, 0, 0, 0},
      {L"", L"010125", 2025, 1, 1, 8, 0, 0},          // an empty time is midnight UTC
      {L"120000", L"150640", 2040, 6, 15, 20, 0, 0},  // past the signed 32-bit count
      {L"235959", L"311299", 2100, 1, 1, 7, 59, 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.time) + L" " + c.date);
    CDataGPRMC rmc;
    ASSERT_TRUE(rmc.Parse(Geo_string(c.time) + L",A,3030.0000,N,11630.0000,E,,," + c.date + L",,"));
    EXPECT_EQ(rmc.year, c.year);
    EXPECT_EQ(rmc.month, c.month);
    EXPECT_EQ(rmc.day, c.day);
    EXPECT_EQ(rmc.hour, c.hour);
    EXPECT_EQ(rmc.minute, c.minute);
    EXPECT_EQ(rmc.second, c.second);
    EXPECT_EQ(rmc.speed, 0.0);
    EXPECT_EQ(rmc.course, 0.0);
  }
}

TEST(NmeaRmc, OffsetMovesTheDateBothWays) {
  CDataGPRMC rmc;
  {
    const UtcOffset offset("-18000");
    ASSERT_TRUE(rmc.Parse(L"020000,A,,,,,0.0,0.0,010125,,"));
    EXPECT_EQ(rmc.year * 10000 + rmc.month * 100 + rmc.day, 20241231);
    EXPECT_EQ(rmc.hour, 21);
  }
  {
    const UtcOffset offset("0");
    ASSERT_TRUE(rmc.Parse(L"020000,A,,,,,0.0,0.0,010125,,"));
    EXPECT_EQ(rmc.year * 10000 + rmc.month * 100 + rmc.day, 20250101);
    EXPECT_EQ(rmc.hour, 2);
  }
}

// A date that is empty or not a day of the calendar keeps the last date and
// time; speed and course are taken.
TEST(NmeaRmc, MalformedDateKeepsTheLastDateAndTime) {
  const UtcOffset offset(nullptr);
  const wchar_t* const dates[] = {L"",       L"3112",   L"3112240", L"321224", L"311324",
                                  L"001224", L"ab1224", L"290223",  L" 11224", L"-11224"};
  for (const wchar_t* date : dates) {
    SCOPED_TRACE(std::wstring(date));
    CDataGPRMC rmc;
    ASSERT_TRUE(rmc.Parse(L"163000,A,,,,,1.0,2.0,311224,,"));
    ASSERT_TRUE(rmc.Parse(Geo_string(L"170000,A,,,,,12.5,270.1,") + date + L",,"));
    EXPECT_EQ(rmc.year * 10000 + rmc.month * 100 + rmc.day, 20250101);
    EXPECT_EQ(rmc.hour * 10000 + rmc.minute * 100 + rmc.second, 3000);
    EXPECT_DOUBLE_EQ(rmc.speed, 12.5);
    EXPECT_DOUBLE_EQ(rmc.course, 270.1);
  }
  CDataGPRMC rmc;
  const CDataGPRMC before = rmc;
  EXPECT_FALSE(rmc.Parse(L"163000,A,,,,,1.0,2.0,311224,"));  // ten fields
  EXPECT_EQ(rmc, before);
}

TEST(NmeaGst, EmptyFieldsKeepTheirValues) {
  CDataGPGST gst;
  ASSERT_TRUE(gst.Parse(L"082356.00,1.8,,,,1.7,1.3,"));
  EXPECT_DOUBLE_EQ(gst.utcTime, 82356.0);
  EXPECT_DOUBLE_EQ(gst.rms, 1.8);
  EXPECT_EQ(gst.semiMajor, 100.0);
  EXPECT_EQ(gst.semiMinor, 100.0);
  EXPECT_EQ(gst.orientation, 100.0);
  EXPECT_DOUBLE_EQ(gst.latitudeError, 1.7);
  EXPECT_DOUBLE_EQ(gst.longitudeError, 1.3);
  EXPECT_EQ(gst.altitudeError, 100.0);
  ASSERT_TRUE(gst.Parse(L",,2.5,1.5,45.0,,,3.2"));
  EXPECT_DOUBLE_EQ(gst.utcTime, 82356.0);
  EXPECT_DOUBLE_EQ(gst.semiMajor, 2.5);
  EXPECT_DOUBLE_EQ(gst.latitudeError, 1.7);
  EXPECT_DOUBLE_EQ(gst.altitudeError, 3.2);
  const CDataGPGST before = gst;
  EXPECT_FALSE(gst.Parse(L"1,2,3,4,5,6,7"));
  EXPECT_EQ(gst, before);
}

TEST(NmeaRtcm, BridgeCorrectionStatus) {
  CDataGPRTCM rtcm;
  EXPECT_EQ(rtcm.accuracy, 99.9);
  // The bridge ends its body with ",": six fields.
  ASSERT_TRUE(rtcm.Parse(L"7,1,2,5120,0.015000,"));
  EXPECT_EQ(rtcm.corrSource, 7);
  EXPECT_EQ(rtcm.diffState, 1);
  EXPECT_EQ(rtcm.linkState, 2);
  EXPECT_EQ(rtcm.receivedBytes, 5120);
  EXPECT_DOUBLE_EQ(rtcm.accuracy, 0.015);
  const CDataGPRTCM before = rtcm;
  EXPECT_FALSE(rtcm.Parse(L"3,1,2,5120"));
  EXPECT_EQ(rtcm, before);
}

TEST(NmeaRcg, BothForms) {
  CDataGPRCG rcg;
  GpsConfig defaults;
  defaults.HardType = 0;
  defaults.DGPSPort = 80;
  defaults.DGPSNtripServerName = defaults.DGPSUserName = defaults.DGPSPassWord = L"none";
  EXPECT_EQ(rcg.config, defaults);

  // The whole record, HardType first.
  ASSERT_TRUE(rcg.Parse(L"6,31,7,115200,1,7,2101,caster.local,2,3,RTCM3,测量员,p@ss,-12"));
  EXPECT_TRUE(rcg.withHardType);
  GpsConfig whole;
  whole.HardType = 6;
  whole.ReciverType = 31;
  whole.Port = 7;
  whole.Baud = 115200;
  whole.Glonass = 1;
  whole.DGPSSource = 7;
  whole.DGPSPort = 2101;
  whole.DGPSIP = L"caster.local";
  whole.DGPSSourceBase = 2;
  whole.DGPServerType = 3;
  whole.DGPSNtripServerName = L"RTCM3";
  whole.DGPSUserName = L"测量员";
  whole.DGPSPassWord = L"p@ss";
  whole.DGPStationID = -12;
  EXPECT_EQ(rcg.config, whole);

  // The bridge's twelve values, as GBK bytes from the socket: HardType and
  // Glonass stay what they were.
  const std::string gbk = "24,4,115200,7,2101,127.0.0.1,0,1,RTCM32,\xD3\xC3\xBB\xA7,secret,0";
  ASSERT_TRUE(rcg.Parse(Geo_string(gbk)));
  EXPECT_FALSE(rcg.withHardType);
  GpsConfig twelve = whole;
  twelve.ReciverType = 24;
  twelve.Port = 4;
  twelve.DGPSIP = L"127.0.0.1";
  twelve.DGPSSourceBase = 0;
  twelve.DGPServerType = 1;
  twelve.DGPSNtripServerName = L"RTCM32";
  twelve.DGPSUserName = L"用户";
  twelve.DGPSPassWord = L"secret";
  twelve.DGPStationID = 0;
  EXPECT_EQ(rcg.config, twelve);

  const CDataGPRCG before = rcg;
  EXPECT_FALSE(rcg.Parse(L"24,4,115200,7,2101,127.0.0.1,0,1,RTCM32,user,secret"));
  EXPECT_EQ(rcg, before);
}

}  // namespace
