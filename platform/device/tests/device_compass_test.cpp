// The compass "CPS1:": opening by name, its one control code answering
// three integers in the output buffer, the simulated compass's readings,
// failures, opens and closes.
#include <gtest/gtest.h>

#include <cstdint>

#include "device_compass.h"

namespace {

HANDLE OpenCompass() {
  return CreateFile(L"CPS1:", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
}

class Compass : public ::testing::Test {
 protected:
  void TearDown() override { StopSimulatingCompass(); }
};

TEST_F(Compass, AbsentUnlessSimulated) {
  EXPECT_EQ(OpenCompass(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(SimulatedCompassOpens(), 0);
}

TEST_F(Compass, ReadingsFailuresOpensAndCloses) {
  SimulateCompass({10, 7, -10});
  HANDLE compass = OpenCompass();
  ASSERT_NE(compass, INVALID_HANDLE_VALUE);
  std::int32_t values[3] = {};
  DWORD returned = 0;
  ASSERT_TRUE(DeviceIoControl(compass, IOCTL_COMPASS_READ, nullptr, 0, values, sizeof values,
                              &returned, nullptr));
  EXPECT_EQ(returned, sizeof values);
  EXPECT_EQ(values[0], 10);
  EXPECT_EQ(values[1], 7);
  EXPECT_EQ(values[2], -10);

  // An open handle follows the simulation; a failed reading leaves the
  // buffer as it was.
  SimulateCompass({-3, 0, 0});
  FailSimulatedCompassReadings(1);
  std::int32_t cleared[3] = {};
  EXPECT_FALSE(DeviceIoControl(compass, IOCTL_COMPASS_READ, nullptr, 0, cleared, sizeof cleared,
                               &returned, nullptr));
  EXPECT_EQ(returned, 0u);
  EXPECT_EQ(cleared[0], 0);
  EXPECT_TRUE(DeviceIoControl(compass, IOCTL_COMPASS_READ, nullptr, 0, cleared, sizeof cleared,
                              nullptr, nullptr));
  EXPECT_EQ(cleared[0], -3);

  // Other codes, and buffers that cannot hold the answer.
  std::int32_t shortBuffer[2] = {};
  EXPECT_FALSE(DeviceIoControl(compass, 130, nullptr, 0, values, sizeof values, nullptr, nullptr));
  EXPECT_FALSE(DeviceIoControl(compass, IOCTL_COMPASS_READ, nullptr, 0, shortBuffer,
                               sizeof shortBuffer, nullptr, nullptr));
  EXPECT_FALSE(DeviceIoControl(compass, IOCTL_COMPASS_READ, values, sizeof values, nullptr, 0,
                               nullptr, nullptr));
  EXPECT_EQ(SimulatedCompassReadings(), 3);

  EXPECT_EQ(SimulatedCompassCloses(), 0);
  EXPECT_TRUE(CloseHandle(compass));
  EXPECT_EQ(SimulatedCompassOpens(), 1);
  EXPECT_EQ(SimulatedCompassCloses(), 1);
}

}  // namespace
