// The pressure sensor "PRS1:": opening by name, the two control codes in
// the 4-byte buffer, the simulated sensor's readings and failures, and the
// IIO channel from a folder laid out as sysfs lays it out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "device_pressure.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Drives the sensor as its callers do: open by name, query through a 4-byte buffer, close. The
// simulated reading, its pending failures and the query log live outside any handle, so one test's
// settings would reach the next unless the fixture ends the simulation. The IIO tests need no
// handle and no simulation: they call the channel search and the reader directly on files in a
// temporary folder.
HANDLE OpenSensor() {
  return CreateFile(L"PRS1:", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
}

// One query as the altimeter makes it: a zeroed 4-byte input buffer.
std::optional<std::int32_t> Query(HANDLE sensor, DWORD code) {
  std::int32_t value = 0;
  DWORD returned = 0;
  if (!DeviceIoControl(sensor, code, &value, sizeof value, nullptr, 0, &returned, nullptr))
    return std::nullopt;
  // The reading comes back through the input buffer, since no output buffer is passed, and a
  // success must report all 4 bytes.
  EXPECT_EQ(returned, sizeof value);
  return value;
}

class PressureSensor : public ::testing::Test {
 protected:
  // Runs even after a failed ASSERT, so the test of the machine's own sensor never meets a
  // leftover simulation.
  void TearDown() override { StopSimulatingPressureSensor(); }
};

TEST_F(PressureSensor, SimulatedReadingsAndFailures) {
  SimulatePressureSensor(10132500);
  HANDLE sensor = OpenSensor();
  ASSERT_NE(sensor, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Query(sensor, IOCTL_PRESSURE_READ), 10132500);
  // Only success is checked here; the auxiliary value is not pinned.
  EXPECT_TRUE(Query(sensor, IOCTL_PRESSURE_AUX).has_value());

  // A handle already open follows the simulation; failures are counted.
  SimulatePressureSensor(-5);
  // The next two queries use up the failures, and the third gets -5, so a negative reading is no
  // error mark.
  FailSimulatedPressureReadings(2);
  EXPECT_EQ(Query(sensor, IOCTL_PRESSURE_READ), std::nullopt);
  EXPECT_EQ(Query(sensor, IOCTL_PRESSURE_READ), std::nullopt);
  EXPECT_EQ(Query(sensor, IOCTL_PRESSURE_READ), -5);
  EXPECT_EQ(Query(sensor, 0x40030), std::nullopt);
  // Failed queries and the unknown code are logged too. The first two entries show that simulating
  // a new reading does not empty the log.
  EXPECT_EQ(SimulatedPressureQueries(),
            (std::vector<DWORD>{IOCTL_PRESSURE_READ, IOCTL_PRESSURE_AUX, IOCTL_PRESSURE_READ,
                                IOCTL_PRESSURE_READ, IOCTL_PRESSURE_READ, 0x40030}));
  EXPECT_TRUE(CloseHandle(sensor));
}

TEST_F(PressureSensor, RefusesWhatIsNoOpenDeviceOrNoBuffer) {
  SimulatePressureSensor(1);
  HANDLE sensor = OpenSensor();
  std::int32_t value = 0;
  std::int16_t small = 0;
  // Starts nonzero so that the check for 0 proves the failed call wrote it.
  DWORD returned = 7;
  EXPECT_FALSE(
      DeviceIoControl(sensor, IOCTL_PRESSURE_READ, nullptr, 4, nullptr, 0, &returned, nullptr));
  EXPECT_EQ(returned, 0u);
  // Two bytes cannot hold the 4-byte reading. The null count pointer also shows that the count is
  // optional.
  EXPECT_FALSE(DeviceIoControl(sensor, IOCTL_PRESSURE_READ, &small, sizeof small, nullptr, 0,
                               nullptr, nullptr));
  EXPECT_FALSE(DeviceIoControl(INVALID_HANDLE_VALUE, IOCTL_PRESSURE_READ, &value, sizeof value,
                               nullptr, 0, nullptr, nullptr));
  EXPECT_FALSE(DeviceIoControl(nullptr, IOCTL_PRESSURE_READ, &value, sizeof value, nullptr, 0,
                               nullptr, nullptr));
  EXPECT_TRUE(CloseHandle(sensor));
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
  EXPECT_FALSE(CloseHandle(nullptr));

  EXPECT_EQ(CreateFile(L"PRS2:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(CreateFile(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  // This simulates a missing sensor, which makes opening fail; ending the simulation would instead
  // bring back the machine's own.
  SimulateNoPressureSensor();
  EXPECT_EQ(OpenSensor(), INVALID_HANDLE_VALUE);
}

// Without a simulation the sensor is this machine's own: there when sysfs
// has a pressure channel.
TEST_F(PressureSensor, TheMachinesOwnSensorIsItsIioChannel) {
  // The expectation is taken from the machine itself, so the test holds with or without a sensor.
  const bool hasChannel = !FindIioPressureChannel("/sys/bus/iio/devices").empty();
  HANDLE sensor = OpenSensor();
  EXPECT_EQ(sensor != INVALID_HANDLE_VALUE, hasChannel);
  if (sensor != INVALID_HANDLE_VALUE) CloseHandle(sensor);
}

TEST(IioPressure, FindsTheFirstDeviceWithAPressureChannel) {
  const ombrix_test::TempFolder temp;
  const fs::path folder = fs::path(temp.path()) / "devices";
  // The folder does not exist yet: that gives an empty path, not an exception.
  EXPECT_EQ(FindIioPressureChannel(folder.string()), "");
  fs::create_directories(folder / "iio:device0");
  std::ofstream(folder / "iio:device0" / "in_temp_input") << "21500\n";
  EXPECT_EQ(FindIioPressureChannel(folder.string()), "");
  // Device 2 is made before device 1, so the result must follow the names and not the order of
  // creation.
  for (const char* device : {"iio:device2", "iio:device1"}) {
    fs::create_directories(folder / device);
    std::ofstream(folder / device / "in_pressure_input") << "101.325\n";
  }
  EXPECT_EQ(FindIioPressureChannel(folder.string()),
            (folder / "iio:device1" / "in_pressure_input").string());
}

TEST(IioPressure, ReadsKilopascalsAsTheDriversReading) {
  // The reading is kilopascals times 100000, rounded to nearest: 99.1234567 gives 9912345.67 and
  // so 9912346. 21474.83647 lands exactly on the largest 32-bit value, and one step more is
  // refused instead of wrapping. Text after the number, such as a unit, is refused, but a line end
  // is not.
  const struct {
    const char* text;  // null: no file
    std::optional<std::int32_t> reading;
  } cases[] = {
      {"101.325000000\n", 10132500},
      {"90\n", 9000000},
      {"99.1234567", 9912346},
      {"-0.5\n", -50000},
      {"21474.83647", 2147483647},
      {"21474.83648", std::nullopt},
      {"", std::nullopt},
      {"abc\n", std::nullopt},
      {"101.3 kPa", std::nullopt},
      {nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "no file");
    const ombrix_test::TempFolder temp;
    const fs::path channel = fs::path(temp.path()) / "in_pressure_input";
    if (c.text) std::ofstream(channel) << c.text;
    EXPECT_EQ(ReadIioPressure(channel.string()), c.reading);
  }
}

}  // namespace
