#pragma once
// The barometric pressure sensor "PRS1:" (device_file.h). Its driver
// answers two control codes in the 4-byte input buffer:
//   IOCTL_PRESSURE_READ  a signed 32-bit reading r; r x 0.01 is the pressure
//                        in pascals;
//   IOCTL_PRESSURE_AUX   queried after every reading; its answer means
//                        nothing to the program.
// On Linux the sensor is the first IIO device, by folder name, with a
// pressure channel (in_pressure_input, in kilopascals, so r = kPa x 100000);
// a simulated sensor set by tests stands in for it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device_file.h"

constexpr DWORD IOCTL_PRESSURE_READ = 0x40028;
constexpr DWORD IOCTL_PRESSURE_AUX = 0x40034;

// The pressure channel file of the first IIO device under `folder` that has
// one (laid out as /sys/bus/iio/devices); empty when there is none.
std::string FindIioPressureChannel(const std::string& folder);
// A reading from a channel file: its kilopascals x 100000, rounded; none
// when the file cannot be read, holds no number, or the reading does not
// fit 32 bits.
std::optional<std::int32_t> ReadIioPressure(const std::string& channel);

// From now on "PRS1:" opens a simulated sensor whose readings are `reading`
// (also for handles already open on the simulation).
void SimulatePressureSensor(std::int32_t reading);
// The next `count` reading queries of the simulated sensor fail.
void FailSimulatedPressureReadings(int count);
// From now on "PRS1:" does not open: the machine has no sensor.
void SimulateNoPressureSensor();
// Back to the machine's own sensor; the failures and the queries are
// forgotten.
void StopSimulatingPressureSensor();
// The control codes the simulated sensor was asked, oldest first.
std::vector<DWORD> SimulatedPressureQueries();
