/*
 * Opens the pressure sensor as a stream device, either a simulated one or one read from the
 * kernel's IIO files. OpenPressureDevice chooses by the simulation mode, and both devices take the
 * same two codes through InputAnswerDevice. The simulated state is a single static guarded by its
 * mutex, and it also records the codes it was asked.
 */
#include "device_pressure.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>

#include "stream_device.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kIioFolder = "/sys/bus/iio/devices";
constexpr const char* kPressureChannel = "in_pressure_input";
// The driver's unit: a kilopascal is 1000 Pa, and r x 0.01 is in pascals.
constexpr double kReadingPerKilopascal = 100000.0;

// Off leads to the real sensor, Absent makes opening fail even where a real one exists, and
// Present opens the simulated one.
enum class Simulation { Off, Absent, Present };

struct SimulatedSensor {
  std::mutex mutex;
  Simulation mode = Simulation::Off;
  std::int32_t reading = 0;
  int failures = 0;
  std::vector<DWORD> queries;
};

SimulatedSensor& Simulated() {
  static SimulatedSensor sensor;
  return sensor;
}

class SimulatedPressureDevice : public InputAnswerDevice {
 protected:
  bool Answer(DWORD code, std::int32_t* answer) override {
    SimulatedSensor& sensor = Simulated();
    std::lock_guard lock(sensor.mutex);
    // Recorded before the code is looked at, so unknown codes and failed readings are in the list
    // too.
    sensor.queries.push_back(code);
    // The answer is left alone, so the caller gets back the number it handed in.
    if (code == IOCTL_PRESSURE_AUX) return true;
    if (code != IOCTL_PRESSURE_READ) return false;
    if (sensor.failures > 0) {
      --sensor.failures;
      return false;
    }
    *answer = sensor.reading;
    return true;
  }
};

class IioPressureDevice : public InputAnswerDevice {
 public:
  explicit IioPressureDevice(std::string channel) : m_channel(std::move(channel)) {}

 protected:
  bool Answer(DWORD code, std::int32_t* answer) override {
    if (code == IOCTL_PRESSURE_AUX) return true;
    if (code != IOCTL_PRESSURE_READ) return false;
    const std::optional<std::int32_t> reading = ReadIioPressure(m_channel);
    if (!reading) return false;
    *answer = *reading;
    return true;
  }

 private:
  std::string m_channel;  // the sysfs file read afresh at every query
};

}  // namespace

std::string FindIioPressureChannel(const std::string& folder) {
  std::error_code error;
  std::vector<fs::path> devices;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    devices.push_back(entry.path());
  // The first device in path order with a pressure channel wins, so the choice does not hang on
  // the order in which the folder is listed.
  std::sort(devices.begin(), devices.end());
  for (const fs::path& device : devices)
    if (fs::is_regular_file(device / kPressureChannel, error))
      return (device / kPressureChannel).string();
  return {};
}

std::optional<std::int32_t> ReadIioPressure(const std::string& channel) {
  std::ifstream in(channel);
  std::string text;
  if (!std::getline(in, text)) return std::nullopt;
  double kilopascals = 0;
  const char* end = text.data() + text.size();
  // Blanks may follow the number but not precede it, since from_chars skips none.
  const auto [stop, error] = std::from_chars(text.data(), end, kilopascals);
  if (error != std::errc() ||
      std::any_of(stop, end, [](unsigned char c) { return !std::isspace(c); }))
    return std::nullopt;
  // "101.325" becomes 10132500. Rounding comes before the cast, which would otherwise cut a
  // product just below the whole number down to the one beneath.
  const double reading = std::round(kilopascals * kReadingPerKilopascal);
  // Written as a negated condition so that NaN, which from_chars accepts as text, fails it too.
  // Converting a double outside the range of the integer would be undefined, so the largest
  // pressure that passes is about 21474.8 kPa.
  if (!(reading >= std::numeric_limits<std::int32_t>::min() &&
        reading <= std::numeric_limits<std::int32_t>::max()))
    return std::nullopt;
  return static_cast<std::int32_t>(reading);
}

std::unique_ptr<StreamDevice> OpenPressureDevice() {
  {
    SimulatedSensor& sensor = Simulated();
    std::lock_guard lock(sensor.mutex);
    if (sensor.mode == Simulation::Present) return std::make_unique<SimulatedPressureDevice>();
    if (sensor.mode == Simulation::Absent) return nullptr;
  }
  // The lock is released by now, so the folder search does not hold up the simulation calls. The
  // choice is made once: a later change of mode does not turn an open device into the other kind.
  std::string channel = FindIioPressureChannel(kIioFolder);
  if (channel.empty()) return nullptr;
  return std::make_unique<IioPressureDevice>(std::move(channel));
}

void SimulatePressureSensor(std::int32_t reading) {
  SimulatedSensor& sensor = Simulated();
  std::lock_guard lock(sensor.mutex);
  sensor.mode = Simulation::Present;
  sensor.reading = reading;
}

void FailSimulatedPressureReadings(int count) {
  SimulatedSensor& sensor = Simulated();
  std::lock_guard lock(sensor.mutex);
  // Sets how many of the next simulated readings fail, replacing what was left of an earlier
  // count.
  sensor.failures = std::max(count, 0);
}

void SimulateNoPressureSensor() {
  SimulatedSensor& sensor = Simulated();
  std::lock_guard lock(sensor.mutex);
  sensor.mode = Simulation::Absent;
}

void StopSimulatingPressureSensor() {
  SimulatedSensor& sensor = Simulated();
  std::lock_guard lock(sensor.mutex);
  sensor.mode = Simulation::Off;
  sensor.failures = 0;
  sensor.queries.clear();
}

std::vector<DWORD> SimulatedPressureQueries() {
  SimulatedSensor& sensor = Simulated();
  std::lock_guard lock(sensor.mutex);
  return sensor.queries;
}
