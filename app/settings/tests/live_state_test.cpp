// The live GNSS state: the accuracy by receiver type, the differential
// state by source, the zeroing, and whole-record copies while a writer
// thread replaces the records.
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "settings/gga_diff_state.h"
#include "settings/global_data.h"
#include "settings_test_files.h"

namespace {

using namespace settings_test;

// SetHardType stores a default record with just the type changed, and storing works in memory, so
// a test can switch receiver types without going through the file. It also puts every other
// receiver setting back to its default.
class LiveStateTest : public TempFolderTest {
 protected:
  void TearDown() override { CGlobalData::DestroyInstance(); }
  CGlobalData& Global() { return *CGlobalData::GetInstance(); }
  void SetHardType(int hardType) {
    GpsConfig config;
    config.HardType = hardType;
    Global().StoreGpsConfig(config);
  }
};

CDataGPGGA Gga(int quality, double hdop) {
  CDataGPGGA gga;
  gga.quality = quality;
  gga.hdop = hdop;
  return gga;
}

TEST_F(LiveStateTest, GstSetsTheAccuracyFromTheTwoDeviations) {
  EXPECT_EQ(Global().GetAccuracy(), 99.0);
  CDataGPGST gst;
  ASSERT_TRUE(gst.Parse(L"082356.00,1.8,,,,0.03,0.04,0.1"));
  Global().SetGst(gst);
  // The deviations in latitude and longitude are combined as the root of the sum of their squares:
  // 0.03 and 0.04 give the root of 0.0009 + 0.0016, which is 0.05. The 1.8 in front and the
  // height's 0.1 take no part.
  EXPECT_DOUBLE_EQ(Global().GetAccuracy(), 0.05);
}

// Type 0 takes the correction status's accuracy (99.9 before any $GPRTC),
// type 4 the HDOP, the others leave it, as does a number no type has.
TEST_F(LiveStateTest, GgaSetsTheAccuracyByReceiverType) {
  const struct {
    int hardType;
    double accuracy;
  } cases[] = {{0, 99.9}, {1, 99.0}, {2, 99.0}, {3, 99.0}, {4, 0.8},
               {5, 99.0}, {6, 99.0}, {7, 99.0}, {-1, 99.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hardType);
    SetHardType(c.hardType);
    Global().SetGga(Gga(1, 0.8));
    EXPECT_DOUBLE_EQ(Global().GetAccuracy(), c.accuracy);
    // A new object starts again at 99.0. Without this, the 99.9 set by the first row would still
    // be there in the second, whose type leaves the accuracy alone.
    CGlobalData::DestroyInstance();
  }
  SetHardType(0);
  CDataGPRTCM rtcm;
  ASSERT_TRUE(rtcm.Parse(L"7,1,2,5120,0.020000,"));
  // The status has to be stored before the GGA, because for type 0 it is SetGga that takes over
  // the accuracy the status holds at that moment.
  Global().SetRtcm(rtcm);
  Global().SetGga(Gga(4, 0.8));
  EXPECT_DOUBLE_EQ(Global().GetAccuracy(), 0.02);
}

// Type 4 answers from the bridge's correction status; types 2, 3, 5 and 6
// from what their GGA set; a number no type has from the correction status.
TEST_F(LiveStateTest, DiffStateBySource) {
  CDataGPRTCM rtcm;
  ASSERT_TRUE(rtcm.Parse(L"7,1,2,5120,0.02,"));
  Global().SetRtcm(rtcm);
  // In the rows of types 2, 3, 5 and 6 the quality decides: 2 gives source 3, 3 to 5 give source
  // 7, and 0, 1 and 6 give 0 for both source and flag. The 7 and 1 of the remaining rows are the
  // first two values of the status sentence.
  const struct {
    int hardType;
    int quality;
    int source, flag;
  } cases[] = {
      {4, 2, 7, 1},  // the correction status, whatever the GGA says
      {4, 0, 7, 1}, {0, 1, 7, 1}, {1, 4, 7, 1}, {2, 2, 3, 1}, {3, 4, 7, 1}, {5, 5, 7, 1},
      {6, 3, 7, 1}, {6, 1, 0, 0}, {2, 0, 0, 0}, {5, 6, 0, 0}, {7, 0, 7, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hardType * 10 + c.quality);
    // Wipes what the row before has set. No row expects -1, so a state that nobody answers for
    // shows up as a failure.
    Global().SetDiffFlag(-1);
    Global().SetCorrSource(-1);
    SetHardType(c.hardType);
    SetDiffStateFromGga(Global(), Gga(c.quality, 1.0));
    int source = -2, flag = -2, link = -2;
    EXPECT_TRUE(Global().GetCorrSource(source));
    EXPECT_TRUE(Global().GetDiffState(flag));
    EXPECT_TRUE(Global().GetRtcmState(link));
    EXPECT_EQ(source, c.source);
    EXPECT_EQ(flag, c.flag);
    // The link state and the byte count are the same in every row, since they come from the status
    // sentence whatever the receiver type is.
    EXPECT_EQ(link, 2);
    EXPECT_EQ(Global().GetReceivedBytes(), 5120);
  }
  int session = -1;
  EXPECT_TRUE(Global().GetDiffSessionState(session));
  EXPECT_EQ(session, 0);
}

TEST_F(LiveStateTest, ClearZeroesTheFixRecordsOnly) {
  CDataGPGGA gga;
  ASSERT_TRUE(gga.Parse(L"163000,3030.0000,S,11630.0000,E,4,12,0.8,45.2,M,-3.1,M,1.0,0128"));
  CDataGPGSA gsa;
  ASSERT_TRUE(gsa.Parse(L"A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"));
  CDataGPGSV gsv;
  ASSERT_TRUE(gsv.Parse(L"GPGSV", L"1,1,01,01,40,083,46"));
  CDataGPRMC rmc;
  ASSERT_TRUE(rmc.Parse(L"163000,A,,,,,1.0,2.0,311224,,"));
  CDataGPZDA zda;
  ASSERT_TRUE(zda.Parse(L"163000.00,31,12,2024,00,00"));
  CDataGPRTCM rtcm;
  ASSERT_TRUE(rtcm.Parse(L"7,1,2,5120,0.02,"));
  Global().SetGga(gga);
  Global().SetGsa(gsa);
  Global().SetGsv(gsv);
  Global().SetRmc(rmc);
  Global().SetZda(zda);
  Global().SetRtcm(rtcm);
  // Shows that the records were filled before the clearing. Otherwise the empty answers below
  // would prove nothing.
  EXPECT_TRUE(Global().HasFix());
  EXPECT_EQ(Global().GetGsa(), gsa);
  EXPECT_EQ(Global().GetGsv(), gsv);

  Global().ClearGnssData();
  EXPECT_FALSE(Global().HasFix());
  EXPECT_TRUE(Global().GetGga().altitudeUnit.empty());
  EXPECT_EQ(Global().GetGsa().fixType, 0);
  EXPECT_TRUE(Global().GetGsa().mode.empty());
  EXPECT_TRUE(Global().GetGsv().satellites.empty());
  EXPECT_EQ(Global().GetRmc(), CDataGPRMC());
  EXPECT_EQ(Global().GetZda(), zda);
  EXPECT_EQ(Global().GetReceivedBytes(), 5120);
}

TEST_F(LiveStateTest, GgaEventIsAutoReset) {
  Geo_Event& event = Global().GetGgaEvent();
  EXPECT_FALSE(event.waitFor(0));
  event.set();
  // The successful wait uses the signal up, so the second wait runs into its time limit. One set
  // lets one wait through.
  EXPECT_TRUE(event.waitFor(1));
  EXPECT_FALSE(event.waitFor(1));
}

// Every field of the record written in round i carries i (texts and list
// lengths too), so a copy mixing two writes shows.
CDataGPGGA GgaOf(int i) {
  CDataGPGGA r;
  r.hour = r.minute = r.second = r.quality = r.satellites = r.stationId = r.updateCount = i;
  r.latitude = r.longitude = r.hdop = r.altitude = r.separation = r.diffAge = r.timeInHour =
      r.ellipsoidHeight = r.verticalRate = i;
  r.altitudeUnit = r.separationUnit = Geo_string(i);
  return r;
}
// Takes the round from one field, builds the record that round should have and compares them
// whole. A single field from another write is enough to make them differ.
bool Whole(const CDataGPGGA& r) { return r == GgaOf(r.hour); }

CDataGPGSA GsaOf(int i) {
  CDataGPGSA r;
  r.mode = Geo_string(i);
  r.fixType = r.updateCount = i;
  // The length runs from 0 to 12 and changes with every round, so a copy taken during a write
  // could also catch a list of the wrong size.
  r.prns.assign(static_cast<std::size_t>(i % 13), i);
  r.pdop = r.hdop = r.vdop = i;
  return r;
}
bool Whole(const CDataGPGSA& r) { return r == GsaOf(r.fixType); }

CDataGPGSV GsvOf(int i) {
  CDataGPGSV r;
  r.totalMessages = r.messageNumber = r.satellitesInView = i;
  r.satellites.assign(static_cast<std::size_t>(i % 24), SatelliteInfo{i, i, i, i, i});
  return r;
}
bool Whole(const CDataGPGSV& r) { return r == GsvOf(r.totalMessages); }

CDataGPRMC RmcOf(int i) {
  CDataGPRMC r;
  r.course = r.speed = i;
  r.hour = r.minute = r.second = r.year = r.month = r.day = i;
  return r;
}
bool Whole(const CDataGPRMC& r) { return r == RmcOf(r.day); }

CDataGPZDA ZdaOf(int i) {
  CDataGPZDA r;
  r.hour = r.minute = r.second = r.year = r.month = r.day = i;
  return r;
}
bool Whole(const CDataGPZDA& r) { return r == ZdaOf(r.day); }

GpsConfig ConfigOf(int i) {
  GpsConfig r;
  r.HardType = 1;  // no receiver type reads its state from GGA or the bridge
  r.ReciverType = r.Port = r.Baud = r.Glonass = r.DGPSSource = r.DGPSPort = r.DGPSSourceBase =
      r.DGPServerType = r.DGPStationID = i;
  r.DGPSIP = r.DGPSNtripServerName = r.DGPSUserName = r.DGPSPassWord = Geo_string(i);
  return r;
}
// The round is read from Port because HardType is the same in every round.
bool Whole(const GpsConfig& r) { return r == ConfigOf(r.Port); }

// One writer on the reader thread's side, three readers: every copy is
// one whole write.
TEST_F(LiveStateTest, CopiesAreNeverTorn) {
  // Taken before any thread starts, so the object is created by this thread alone.
  CGlobalData& global = Global();
  const auto write = [&global](int i) {
    global.SetGga(GgaOf(i));
    global.SetGsa(GsaOf(i));
    global.SetGsv(GsvOf(i));
    global.SetRmc(RmcOf(i));
    global.SetZda(ZdaOf(i));
    global.StoreGpsConfig(ConfigOf(i));
    global.GetGgaEvent().set();
  };
  // Fills every record before a reader can look, because a default record need not equal the
  // record of round 0 and would be counted as torn.
  write(0);
  constexpr int kRounds = 4000;
  std::atomic<bool> writing{true};
  std::thread writer([&] {
    for (int i = 1; i <= kRounds; ++i) write(i);
    writing = false;
  });
  std::atomic<int> torn{0}, copies{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r)
    readers.emplace_back([&] {
      // The body runs before the flag is tested, so each of the three readers makes at least one
      // pass even if the writer has finished already. The check for at least 3 copies below relies
      // on this.
      do {
        // Each record is judged by itself. The six copies are taken one after another and may
        // belong to different rounds, which is allowed.
        const bool whole = Whole(global.GetGga()) && Whole(global.GetGsa()) &&
                           Whole(global.GetGsv()) && Whole(global.GetRmc()) &&
                           Whole(global.GetZda()) && Whole(global.GetGpsConfig());
        if (!whole) ++torn;
        ++copies;
        global.GetAccuracy();
      } while (writing);
    });
  writer.join();
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(torn, 0);
  EXPECT_GE(copies, 3);
  EXPECT_TRUE(Whole(global.GetGga()));
  EXPECT_EQ(global.GetGga().hour, kRounds);
}

}  // namespace
