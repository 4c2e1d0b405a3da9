/*
 * Answers the battery charge in percent, from the kernel's power supply folder or from a simulated
 * value. GetSystemPowerStatusEx2 uses the simulated value when there is one and otherwise has
 * ReadPowerSupplyPercent look for the first battery present.
 */
#include "device_power.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPowerSupplyFolder = "/sys/class/power_supply";

// Any negative value means no simulation.
std::atomic<int> simulatedPercent{-1};

// The first line of a sysfs attribute; empty when it cannot be read.
std::string ReadAttribute(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

bool IsPresentBattery(const fs::path& supply) {
  // A battery that does not report presence is taken as present.
  return ReadAttribute(supply / "type") == "Battery" && ReadAttribute(supply / "present") != "0";
}

std::uint8_t CapacityOf(const fs::path& supply) {
  const std::string text = ReadAttribute(supply / "capacity");
  int percent = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), percent);
  // The whole line must be a number: "85" gives 85 and "103" is held to 100, but "85%" is unknown.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return BATTERY_PERCENTAGE_UNKNOWN;
  return static_cast<std::uint8_t>(std::clamp(percent, 0, 100));
}

}  // namespace

std::uint8_t ReadPowerSupplyPercent(const std::string& folder) {
  std::error_code error;
  std::vector<fs::path> supplies;
  // With an error code given, a missing folder yields no entries instead of throwing, and the
  // answer is then unknown.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    supplies.push_back(entry.path());
  // Directory order is unspecified; sorting makes the choice among several batteries repeatable.
  std::sort(supplies.begin(), supplies.end());
  for (const fs::path& supply : supplies)
    if (IsPresentBattery(supply)) return CapacityOf(supply);
  return BATTERY_PERCENTAGE_UNKNOWN;
}

std::uint32_t GetSystemPowerStatusEx2(SYSTEM_POWER_STATUS_EX2* status, std::uint32_t length,
                                      bool /*update*/) {
  if (!status || length < sizeof(SYSTEM_POWER_STATUS_EX2)) return 0;
  // Read once, so that the value tested is also the value answered if another thread changes it.
  const int simulated = simulatedPercent;
  status->BatteryLifePercent = simulated >= 0 ? static_cast<std::uint8_t>(simulated)
                                              : ReadPowerSupplyPercent(kPowerSupplyFolder);
  return sizeof(SYSTEM_POWER_STATUS_EX2);
}

void SimulateBatteryPercent(int percent) { simulatedPercent = std::min(percent, 255); }
