#pragma once
// The script of the simulated receiver. The format is described in
// platform/receiver/README.md; this is what a parsed file holds.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "geo_string.h"
#include "receiver_sdk.h"

// What the receiver answers before any event changes it.
struct ReceiverDefaults {
  bool creatable = true;  // false: creating the receiver fails
  bool opens = true;      // what OpenReceiver returns
  int receiverType = 24;  // GetReceiverInfo
  Geo_string portName = L"COM4";
  std::int16_t baudRate = 9600;
  int source = 0;             // differential source
  bool startVrs = true;       // what StartVrs returns
  bool stopVrs = true;        // what StopVrs returns
  std::uint16_t tracked = 0;  // the tracking status's satellite count
};

// Event 1001. The fix time is kept in seconds since 1970-01-01 UTC and
// handed over as an OLE date.
struct PositionStep {
  std::int64_t fixSeconds = 0;
  double latitude = 0.0;
  double longitude = 0.0;
  double altitude = 0.0;
  int satellitesUsed = 0;
  double accuracy = 0.0;
};
// Event 1002.
struct SatellitesStep {
  std::vector<ReceiverSatellite> satellites;
};
// Event 1003: the values GetVelocity gives from now on.
struct VelocityStep {
  double a = 0.0;  // course
  double b = 0.0;  // speed
};
// Event 1005 (pdop) or 1010 (hdop): the value GetPdop or GetHdop gives.
struct DopStep {
  int event = kEventPdop;
  double value = 0.0;
};
// Event 1006; `tracked` becomes the tracking status's satellite count.
struct StatusStep {
  int code = 0;
  std::uint16_t tracked = 0;
  Geo_string text;
};
// Events 1007 (differential state) and 1009 (correction source).
struct CodeTextStep {
  int event = kEventDifferentialState;
  int code = 0;
  Geo_string text;
};
// Event 1011.
struct VrsLinkStep {
  int source = 0;
  int linkState = 0;
};
// No event: the differential counter takes this value.
struct CounterStep {
  int counter = 0;
};

using ScenarioAction = std::variant<PositionStep, SatellitesStep, VelocityStep, DopStep, StatusStep,
                                    CodeTextStep, VrsLinkStep, CounterStep>;

struct ScenarioStep {
  std::uint32_t atMs = 0;  // after OpenReceiver
  ScenarioAction action;
};

struct ReceiverScenario {
  ReceiverDefaults defaults;
  std::vector<ScenarioStep> steps;  // in time order; equal times in file order
};

// Parses a whole scenario text (UTF-8). False with "line N: ..." in `error`
// at the first line that is not understood.
bool ParseReceiverScenario(std::string_view text, ReceiverScenario& scenario, std::string& error);

// The event identifier a step delivers; 0 for the counter.
int ScenarioEventId(const ScenarioAction& action);

// An OLE date (days since 1899-12-30) of seconds since 1970-01-01.
double OleDateOfSeconds(std::int64_t seconds);
