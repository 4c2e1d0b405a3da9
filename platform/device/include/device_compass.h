#pragma once
// The electronic compass "CPS1:" (device_file.h). Its driver answers one
// control code, IOCTL_COMPASS_READ, with no input, in an output buffer of
// at least 12 bytes: three signed 32-bit integers, the field along the
// handheld's x axis, a middle value the program does not use, and the field
// along its y axis. Linux offers no source for it: the compass is there only
// while a test or a demonstration simulates it.

#include <cstdint>

#include "device_file.h"

constexpr DWORD IOCTL_COMPASS_READ = 129;

struct CompassReading {
  std::int32_t x;
  std::int32_t middle;
  std::int32_t y;
};

// From now on "CPS1:" opens a simulated compass whose readings are
// `reading` (also for handles already open on it).
void SimulateCompass(const CompassReading& reading);
// The next `count` readings of the simulated compass fail.
void FailSimulatedCompassReadings(int count);
// Back to no compass; the failures and the counts are forgotten.
void StopSimulatingCompass();
// How often the simulated compass was opened and closed, and read
// (failed readings included).
int SimulatedCompassOpens();
int SimulatedCompassCloses();
int SimulatedCompassReadings();
