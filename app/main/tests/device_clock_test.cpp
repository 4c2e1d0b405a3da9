// Timer 7 against the device's test clock: the clock follows the GNSS
// time only in another minute, and is set only where the program may.
#include "device_clock.h"
#include "gnss_frame_fixture.h"
#include "ui/message_box.h"

namespace program_test {
namespace {

class DeviceClockSync : public GnssFrameTest {
 protected:
  void TearDown() override {
    UseSystemClock();
    unsetenv("OMBRIX_SET_DEVICE_CLOCK");
    GnssFrameTest::TearDown();
  }
};

bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDayOfWeek == b.wDayOfWeek &&
         a.wDay == b.wDay && a.wHour == b.wHour && a.wMinute == b.wMinute &&
         a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

TEST_F(DeviceClockSync, OnlyAnotherMinuteSetsTheClockAndOnlyWhereAllowed) {
  // Tuesday 15 December 2026, 08:15:30.250 on the device.
  const SYSTEMTIME device{2026, 12, 2, 15, 8, 15, 30, 250};
  const struct {
    const char* name;
    const char* allow;  // OMBRIX_SET_DEVICE_CLOCK; null: unset
    int quality;        // of the live GGA; 0: no fix
    int gnss[6];        // the live RMC's year to second
    bool refuse;        // the clock may not be set
    bool set;
  } cases[] = {
      {"same minute, other seconds", "1", 1, {2026, 12, 15, 8, 15, 2}, false, false},
      {"next minute", "1", 1, {2026, 12, 15, 8, 16, 2}, false, true},
      {"other year", "1", 1, {2027, 12, 15, 8, 15, 30}, false, true},
      {"other hour", "1", 1, {2026, 12, 15, 9, 15, 30}, false, true},
      {"not allowed", nullptr, 1, {2026, 12, 15, 8, 16, 2}, false, false},
      {"allowed only by 1", "yes", 1, {2026, 12, 15, 8, 16, 2}, false, false},
      {"no fix: the device's own time", "1", 0, {2020, 1, 1, 0, 0, 0}, false, false},
      {"a receiver's empty date", "1", 1, {0, 0, 0, 8, 16, 2}, false, false},
      {"a clock that may not be set", "1", 1, {2026, 12, 15, 8, 16, 2}, true, false},
  };
  CMainFrame& frame = StartWithReceiver(QSize(240, 320), false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.allow)
      setenv("OMBRIX_SET_DEVICE_CLOCK", c.allow, 1);
    else
      unsetenv("OMBRIX_SET_DEVICE_CLOCK");
    UseTestClock(device);
    RefuseTestClockSettings(c.refuse);
    CDataGPGGA gga;
    gga.quality = c.quality;
    Global().SetGga(gga);
    CDataGPRMC rmc;
    rmc.year = c.gnss[0];
    rmc.month = c.gnss[1];
    rmc.day = c.gnss[2];
    rmc.hour = c.gnss[3];
    rmc.minute = c.gnss[4];
    rmc.second = c.gnss[5];
    Global().SetRmc(rmc);
    ASSERT_TRUE(FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerClock));
    const std::vector<SYSTEMTIME> set = TestClockSettings();
    ASSERT_EQ(set.size(), c.set ? 1u : 0u);
    if (c.set) {
      // Year to second from the receiver; day of week and milliseconds as
      // the device read them.
      const SYSTEMTIME expected{std::uint16_t(c.gnss[0]),
                                std::uint16_t(c.gnss[1]),
                                2,
                                std::uint16_t(c.gnss[2]),
                                std::uint16_t(c.gnss[3]),
                                std::uint16_t(c.gnss[4]),
                                std::uint16_t(c.gnss[5]),
                                250};
      EXPECT_TRUE(SameTime(set[0], expected));
    }
    EXPECT_TRUE(ShownMessageBoxes().empty());
  }
}

}  // namespace
}  // namespace program_test
