// The device services: the battery from a power supply folder laid out as
// sysfs lays it out, or simulated; the sound cues; the local clock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "device_clock.h"
#include "device_power.h"
#include "device_sound.h"
#include "platform_debug.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// One power supply: its attribute files, "name=value" each.
void Supply(const fs::path& folder, const std::string& name,
            const std::vector<std::pair<std::string, std::string>>& attributes) {
  // This makes the parent folder as well, so only a case that lays no supply leaves the power
  // supply folder missing.
  fs::create_directories(folder / name);
  // Each stream is a temporary that closes at the end of its statement, so the value is on disk
  // before anything reads it.
  for (const auto& [attribute, value] : attributes)
    std::ofstream(folder / name / attribute) << value << "\n";
}

TEST(DevicePower, ReadsTheFirstPresentBattery) {
  // 255 stands for an unknown charge, whether there is no battery or its capacity cannot be read.
  const struct {
    const char* name;
    std::function<void(const fs::path&)> lay;
    int percent;
  } cases[] = {
      {"no folder", [](const fs::path&) {}, 255},
      {"mains only",
       [](const fs::path& f) {
         Supply(f, "AC", {{"type", "Mains"}, {"online", "1"}});
       },
       255},
      {"one battery",
       [](const fs::path& f) {
         Supply(f, "AC", {{"type", "Mains"}, {"online", "0"}});
         Supply(f, "BAT0", {{"type", "Battery"}, {"present", "1"}, {"capacity", "9"}});
       },
       9},
      {"absent battery skipped",
       [](const fs::path& f) {
         // BAT0 comes first by name but says it is not present. BAT1 has no such attribute and
         // still counts, so a missing "present" file means present.
         Supply(f, "BAT0", {{"type", "Battery"}, {"present", "0"}, {"capacity", "50"}});
         Supply(f, "BAT1", {{"type", "Battery"}, {"capacity", "77"}});
       },
       77},
      {"first by name",
       [](const fs::path& f) {
         // Laid in reverse order, so 30 can only come from choosing by name.
         Supply(f, "BAT1", {{"type", "Battery"}, {"capacity", "20"}});
         Supply(f, "BAT0", {{"type", "Battery"}, {"capacity", "30"}});
       },
       30},
      {"capacity unreadable",
       [](const fs::path& f) {
         // Text that is no number must give unknown, not 0, which would look like an empty
         // battery.
         Supply(f, "BAT0", {{"type", "Battery"}, {"capacity", "full"}});
       },
       255},
      {"capacity missing",
       [](const fs::path& f) {
         Supply(f, "BAT0", {{"type", "Battery"}});
       },
       255},
      {"capacity beyond 100",
       [](const fs::path& f) {
         // A capacity above the range is cut to 100 instead of being treated as unreadable.
         Supply(f, "BAT0", {{"type", "Battery"}, {"capacity", "104"}});
       },
       100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ombrix_test::TempFolder temp;
    const fs::path folder = fs::path(temp.path()) / "power_supply";
    c.lay(folder);
    EXPECT_EQ(ReadPowerSupplyPercent(folder.string()), c.percent);
  }
}

TEST(DevicePower, SystemPowerStatus) {
  SYSTEM_POWER_STATUS_EX2 status{};
  // A null record or a size of 0 returns 0; a success returns the size of the record.
  EXPECT_EQ(GetSystemPowerStatusEx2(nullptr, sizeof status, true), 0u);
  EXPECT_EQ(GetSystemPowerStatusEx2(&status, 0, true), 0u);

  SimulateBatteryPercent(9);
  EXPECT_EQ(GetSystemPowerStatusEx2(&status, sizeof status, false), sizeof status);
  EXPECT_EQ(status.BatteryLifePercent, 9);
  SimulateBatteryPercent(255);
  GetSystemPowerStatusEx2(&status, sizeof status, true);
  EXPECT_EQ(status.BatteryLifePercent, BATTERY_PERCENTAGE_UNKNOWN);

  // Back on this machine's own power supply.
  SimulateBatteryPercent(-1);
  EXPECT_EQ(GetSystemPowerStatusEx2(&status, sizeof status, true), sizeof status);
  EXPECT_EQ(status.BatteryLifePercent, ReadPowerSupplyPercent("/sys/class/power_supply"));
}

void Collect(const wchar_t* text, void* context) {
  // The context is the vector handed over together with the sink.
  static_cast<std::vector<std::wstring>*>(context)->push_back(text);
}

TEST(DeviceSound, CuesAreKeptAndWrittenToTheDebugOutput) {
  // The list of played sounds outlives a test, so it is emptied before anything is counted.
  ClearPlayedSounds();
  std::vector<std::wstring> debug;
  SetDebugOutputSink(Collect, &debug);
  PlaySoundResource(350);
  PlaySoundResource(371);
  // The sink holds a pointer to a local vector, so it has to be removed before the vector goes
  // away.
  SetDebugOutputSink(nullptr, nullptr);
  EXPECT_EQ(PlayedSounds(), (std::vector<int>{350, 371}));
  EXPECT_EQ(debug, (std::vector<std::wstring>{L"sound 350\n", L"sound 371\n"}));

  // Only the last 64 are kept.
  SetDebugOutputSink(Collect, &debug);
  for (int id = 1; id <= 70; ++id) PlaySoundResource(id);
  SetDebugOutputSink(nullptr, nullptr);
  const std::vector<int> kept = PlayedSounds();
  ASSERT_EQ(kept.size(), 64u);
  // 70 cues less the 64 kept drops the oldest six, 1 to 6, so the list runs from 7 to 70.
  EXPECT_EQ(kept.front(), 7);
  EXPECT_EQ(kept.back(), 70);
  ClearPlayedSounds();
  EXPECT_TRUE(PlayedSounds().empty());
}

TEST(DeviceSound, MessageBeepsAreKeptApartFromTheResourceCues) {
  ClearPlayedSounds();
  std::vector<std::wstring> debug;
  SetDebugOutputSink(Collect, &debug);
  PlaySoundResource(350);
  MessageBeep(0x30);
  SetDebugOutputSink(nullptr, nullptr);
  EXPECT_EQ(PlayedSounds(), (std::vector<int>{350}));
  EXPECT_EQ(PlayedBeeps(), (std::vector<unsigned int>{0x30}));
  // The debug text gives the beep type in decimal: 0x30 is 48.
  EXPECT_EQ(debug, (std::vector<std::wstring>{L"sound 350\n", L"beep 48\n"}));
  // One call empties both lists, the cues and the beeps.
  ClearPlayedSounds();
  EXPECT_TRUE(PlayedBeeps().empty());
}

// The clock against the system clock shifted by the offset. time() reads a
// coarse clock that can lag the precise one by a tick, so it would not do.
std::time_t SystemSeconds() {
  return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

TEST(DeviceClock, LocalTimeIsUtcPlusTheOffset) {
  // Offsets are in seconds: 19800 is five and a half hours. An unset or unreadable setting falls
  // back to 28800, eight hours.
  const struct {
    const char* setting;  // null: unset
    long offset;
  } cases[] = {{nullptr, 28800}, {"0", 0}, {"-18000", -18000}, {"19800", 19800}, {"x", 28800}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "unset");
    if (c.setting)
      setenv("OMBRIX_UTC_OFFSET", c.setting, 1);
    else
      unsetenv("OMBRIX_UTC_OFFSET");
    // Taken before and after the call, the two times bracket the reading, so a second that turns
    // over in between does not fail the test.
    const std::time_t before = SystemSeconds() + c.offset;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::time_t after = SystemSeconds() + c.offset;
    std::tm got{};
    // std::tm counts years from 1900 and months from 0, so December 2026 becomes 126 and 11.
    got.tm_year = now.wYear - 1900;
    got.tm_mon = now.wMonth - 1;
    got.tm_mday = now.wDay;
    got.tm_hour = now.wHour;
    got.tm_min = now.wMinute;
    got.tm_sec = now.wSecond;
    // timegm reads the fields as UTC, which leaves the offset in the result to match the bounds.
    // It also fills in tm_wday, which the weekday check below needs.
    const std::time_t seconds = timegm(&got);
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
    EXPECT_EQ(now.wDayOfWeek, got.tm_wday);
    EXPECT_LT(now.wMilliseconds, 1000);
  }
  unsetenv("OMBRIX_UTC_OFFSET");
}

TEST(DeviceClock, TheTestClockStandsStillAndKeepsWhatItIsSetTo) {
  // The weekday stands between month and day: this is Tuesday, 15 December 2026, at 8:15:30.
  const SYSTEMTIME start{2026, 12, 2, 15, 8, 15, 30, 500};
  UseTestClock(start);
  SYSTEMTIME read{};
  GetLocalTime(&read);
  EXPECT_EQ(read.wYear, 2026);
  EXPECT_EQ(read.wMinute, 15);
  EXPECT_EQ(read.wMilliseconds, 500);

  // The weekday 0 does not match this date, a Thursday, and the time is accepted all the same.
  const SYSTEMTIME leapDay{2024, 2, 0, 29, 23, 59, 59, 0};
  EXPECT_TRUE(SetLocalTime(&leapDay));
  GetLocalTime(&read);
  EXPECT_EQ(read.wDay, 29);
  EXPECT_EQ(read.wSecond, 59);
  RefuseTestClockSettings(true);
  EXPECT_FALSE(SetLocalTime(&start));
  RefuseTestClockSettings(false);
  const std::vector<SYSTEMTIME> set = TestClockSettings();
  // Only the accepted setting is listed; the refused one leaves no entry.
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].wMonth, 2);
  UseSystemClock();
  EXPECT_TRUE(TestClockSettings().empty());
}

TEST(DeviceClock, ImpossibleTimesAreRefusedBeforeAnyClockIsTouched) {
  // Each case breaks one field and keeps the others in range; the weekday is 0 throughout.
  const struct {
    const char* name;
    SYSTEMTIME time;
  } cases[] = {
      {"month 0", {2026, 0, 0, 1, 0, 0, 0, 0}},
      {"month 13", {2026, 13, 0, 1, 0, 0, 0, 0}},
      {"day 0", {2026, 1, 0, 0, 0, 0, 0, 0}},
      {"29 February of a common year", {2026, 2, 0, 29, 0, 0, 0, 0}},
      {"hour 24", {2026, 1, 0, 1, 24, 0, 0, 0}},
      {"minute 60", {2026, 1, 0, 1, 0, 60, 0, 0}},
      {"second 60", {2026, 1, 0, 1, 0, 0, 60, 0}},
      {"1000 ms", {2026, 1, 0, 1, 0, 0, 0, 1000}},
  };
  // With the test clock in use, a time accepted by mistake would show up in its settings list,
  // which is checked at the end.
  UseTestClock({2026, 12, 2, 15, 8, 15, 30, 0});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(SetLocalTime(&c.time));
  }
  EXPECT_FALSE(SetLocalTime(nullptr));
  EXPECT_TRUE(TestClockSettings().empty());
  UseSystemClock();
}

}  // namespace
