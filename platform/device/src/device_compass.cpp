/*
 * Simulates a compass behind the stream device interface. One static state, guarded by its mutex,
 * holds the reading, the failures still to come and the counters, and every device opened here
 * works on it. The Simulate, Fail and Stop functions change that state, and Control reads it at
 * each call, so handles already open follow the change.
 */
#include "device_compass.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "stream_device.h"

namespace {

struct SimulatedCompass {
  std::mutex mutex;
  bool present = false;
  CompassReading reading{};
  int failures = 0;
  int opens = 0;
  int closes = 0;
  int readings = 0;
};

SimulatedCompass& Simulated() {
  static SimulatedCompass compass;
  return compass;
}

class SimulatedCompassDevice : public StreamDevice {
 public:
  ~SimulatedCompassDevice() override {
    SimulatedCompass& compass = Simulated();
    std::lock_guard lock(compass.mutex);
    ++compass.closes;
  }

  std::int64_t Control(DWORD code, const ControlBuffers& buffers) override {
    if (code != IOCTL_COMPASS_READ || !buffers.out || buffers.outSize < sizeof(CompassReading))
      return -1;
    SimulatedCompass& compass = Simulated();
    std::lock_guard lock(compass.mutex);
    // Failed readings count as well, but calls with another code or too small a buffer have
    // already returned.
    ++compass.readings;
    if (compass.failures > 0) {
      // Each failure is used up by one reading: after a count of 2, two readings fail and the
      // third answers.
      --compass.failures;
      return -1;
    }
    std::memcpy(buffers.out, &compass.reading, sizeof compass.reading);
    return sizeof compass.reading;
  }
};

}  // namespace

std::unique_ptr<StreamDevice> OpenCompassDevice() {
  SimulatedCompass& compass = Simulated();
  std::lock_guard lock(compass.mutex);
  if (!compass.present) return nullptr;
  ++compass.opens;
  return std::make_unique<SimulatedCompassDevice>();
}

void SimulateCompass(const CompassReading& reading) {
  SimulatedCompass& compass = Simulated();
  std::lock_guard lock(compass.mutex);
  compass.present = true;
  compass.reading = reading;
}

// Replaces the failures still pending instead of adding to them; a negative count means none.
void FailSimulatedCompassReadings(int count) {
  SimulatedCompass& compass = Simulated();
  std::lock_guard lock(compass.mutex);
  compass.failures = std::max(count, 0);
}

// Handles should be closed before this: one closed later counts as a close in the fresh counters,
// with no open to match it.
void StopSimulatingCompass() {
  SimulatedCompass& compass = Simulated();
  std::lock_guard lock(compass.mutex);
  compass.present = false;
  compass.failures = 0;
  compass.opens = 0;
  compass.closes = 0;
  compass.readings = 0;
}

int SimulatedCompassOpens() {
  SimulatedCompass& compass = Simulated();
  std::lock_guard lock(compass.mutex);
  return compass.opens;
}

int SimulatedCompassCloses() {
  SimulatedCompass& compass = Simulated();
  std::lock_guard lock(compass.mutex);
  return compass.closes;
}

int SimulatedCompassReadings() {
  SimulatedCompass& compass = Simulated();
  std::lock_guard lock(compass.mutex);
  return compass.readings;
}
