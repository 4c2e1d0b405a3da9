// Position reports on timer 6, as the data-server simulator receives them.

#include <cmath>
#include <cstdio>

#include "frame_test_access.h"
#include "server_fixture.h"

namespace program_test {
namespace {

class PositionReports : public ServerTest {
 protected:
  // A fix at the given minutes of latitude south of 30 degrees and of
  // longitude east of 116 degrees.
  static void SetFix(double latitudeMinutes, double longitudeMinutes, int quality = 4) {
    CDataGPGGA gga;
    CDataGPRMC rmc;
    char body[160];
    std::snprintf(body, sizeof body,
                  "163000,30%07.4f,S,116%07.4f,E,%d,12,0.8,45.2,M,-3.1,M,1.0,0128", latitudeMinutes,
                  longitudeMinutes, quality);
    ASSERT_TRUE(gga.Parse(Geo_string(body)));
    ASSERT_TRUE(rmc.Parse(L"163000,A,3030.0000,S,11630.0000,E,1.50,90.00,311224,,,A"));
    CGlobalData::GetInstance()->SetGga(gga);
    CGlobalData::GetInstance()->SetRmc(rmc);
  }
  // Longitudes (degrees x 1,000,000) of the reports the server received.
  static std::vector<std::int32_t> ReportedLongitudes(const DataServer& server) {
    std::vector<std::int32_t> longitudes;
    for (const std::string& line : FramesOfType(server, 11)) {
      const std::vector<std::uint8_t> bytes =
          ombrix_test::BytesOfHex(ombrix_test::JsonField(line, "hex"));
      longitudes.push_back(std::int32_t(std::uint32_t(bytes[17]) << 24 | bytes[18] << 16 |
                                        bytes[19] << 8 | bytes[20]));
    }
    return longitudes;
  }
  // Sends a keep-alive and waits until the server has it: every frame sent
  // before it has arrived. The event loop does not run meanwhile, so no
  // tick of the frame's own timers comes between.
  static void Drain(CMainFrame& frame, const DataServer& server) {
    const bool loggedIn = frame.GetServerLink().isLog();
    frame.GetServerLink().setLog(true);
    const std::size_t keepAlives = FramesOfType(server, 18).size();
    frame.GetServerLink().exKeepLiveX();
    frame.GetServerLink().setLog(loggedIn);
    ASSERT_TRUE(server.waitLog([&](const std::vector<std::string>&) {
      return FramesOfType(server, 18).size() > keepAlives;
    }));
  }
  // Ticks of timer 6, the fix moved to longitude minute `tick` on each, so
  // that a report tells its tick; then everything sent has arrived.
  static void TicksMoving(CMainFrame& frame, const DataServer& server, std::uint32_t ticks) {
    const std::uint32_t first = frame.GetServerTicks() + 1;
    for (std::uint32_t tick = first; tick < first + ticks; ++tick) {
      SetFix(30, tick);
      FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerServer);
    }
    Drain(frame, server);
  }
};

// Reported ticks of TicksMoving from their longitudes.
std::vector<std::uint32_t> Ticks(const std::vector<std::int32_t>& longitudes) {
  std::vector<std::uint32_t> ticks;
  for (std::int32_t longitude : longitudes)
    ticks.push_back(std::uint32_t(std::lround((longitude / 1e6 - 116) * 60)));
  return ticks;
}

TEST_F(PositionReports, TheServerIntervalSetsTheReportingTicksAndZeroKeepsFive) {
  const struct {
    std::uint32_t interval;
    std::uint32_t modulo;
  } cases[] = {{3, 3}, {0, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.interval);
    // The configuration, then a notice marking that it was read.
    DataServer server({SendStep(Config(c.interval)),
                       SendStep(makeFrame(10, Body().text("", 128).u32(26).bytes))});
    CMainFrame& frame = StartOnline(server);
    ASSERT_TRUE(PumpUntil(frame, [&] { return frame.GetProcessMsg()->isVisible(); }));
    EXPECT_EQ(frame.GetReportInterval(), c.modulo);
    MainFrameTestAccess::SetGnssOpen(frame, true);
    const std::uint32_t start = frame.GetServerTicks();
    TicksMoving(frame, server, 10);
    std::vector<std::uint32_t> expected;
    for (std::uint32_t tick = start + 1; tick <= start + 10; ++tick)
      if (tick % c.modulo == 0) expected.push_back(tick);
    EXPECT_EQ(Ticks(ReportedLongitudes(server)), expected);
    Stop();
  }
}

TEST_F(PositionReports, NoReportWithoutLoginFixLayoutOrSource) {
  const struct {
    const char* name;
    bool loggedIn, fix, laidOut, sourceOpen;
    std::size_t reports;  // in 10 ticks
  } cases[] = {
      {"all there", true, true, true, true, 2},
      {"not logged in", false, true, true, true, 0},
      {"no fix", true, false, true, true, 0},
      {"view not laid out", true, true, false, true, 0},
      {"source closed", true, true, true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataServer server;
    CMainFrame& frame = StartOnline(server);
    frame.GetServerLink().setLog(c.loggedIn);
    MapperViewTestAccess::SetReady(*frame.GetView(), c.laidOut);
    MainFrameTestAccess::SetGnssOpen(frame, c.sourceOpen);
    for (int tick = 1; tick <= 10; ++tick) {
      SetFix(30, tick, c.fix ? 4 : 0);
      FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerServer);
    }
    Drain(frame, server);
    EXPECT_EQ(FramesOfType(server, 11).size(), c.reports);
    Stop();
  }
}

TEST_F(PositionReports, AFixWithinTwoMetresOfTheLastReportIsNotReported) {
  // 0.0001 minute of latitude is about 0.185 m: 0.0010 is 1.85 m, 0.0011
  // 2.04 m.
  const struct {
    double latitudeMinutes;
    bool reported;  // more than 2.0 m from the last report
  } moves[] = {{30.0000, true},  {30.0010, false}, {30.0011, true},
               {30.0021, false}, {30.0001, false}, {30.0022, true}};
  DataServer server;
  CMainFrame& frame = StartOnline(server);
  MainFrameTestAccess::SetGnssOpen(frame, true);
  std::size_t expected = 0;
  for (const auto& move : moves) {
    SetFix(move.latitudeMinutes, 30);
    for (int tick = 0; tick < 5; ++tick)
      FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerServer);
    expected += move.reported ? 1 : 0;
  }
  Drain(frame, server);
  EXPECT_EQ(FramesOfType(server, 11).size(), expected);
}

}  // namespace
}  // namespace program_test
