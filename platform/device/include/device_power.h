#pragma once
// The battery as the handheld reports it (GetSystemPowerStatusEx2), read
// from the power supply class of sysfs, or simulated for tests and
// demonstrations.

#include <cstdint>
#include <string>

// Of the handheld's power status, what the program reads.
struct SYSTEM_POWER_STATUS_EX2 {
  std::uint8_t BatteryLifePercent;  // 0-100, or BATTERY_PERCENTAGE_UNKNOWN
};

constexpr std::uint8_t BATTERY_PERCENTAGE_UNKNOWN = 255;

// Fills the status from the simulated battery while one is set, else from
// /sys/class/power_supply. Every call reads afresh, whatever `update` says.
// Returns the bytes filled; 0 when the buffer is null or shorter than the
// record.
std::uint32_t GetSystemPowerStatusEx2(SYSTEM_POWER_STATUS_EX2* status, std::uint32_t length,
                                      bool update);

// The charge of the first battery (an entry of type "Battery" that is
// present, by name order) under a power supply folder; unknown when there
// is none or its capacity cannot be read.
std::uint8_t ReadPowerSupplyPercent(const std::string& folder);

// From now on every reading gives this percentage (0-255); a negative value
// returns to the power supply.
void SimulateBatteryPercent(int percent);
