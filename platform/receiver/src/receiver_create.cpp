/*
 * Builds the simulated receiver from the scenario file an environment setting names, parsing the
 * whole file before a receiver exists. Without a path the scenario's defaults stand.
 */
#include <fstream>
#include <iterator>

#include "geo_env_setting.h"
#include "receiver_sdk.h"
#include "simulated_receiver.h"

std::unique_ptr<IReceiver> CreateReceiver(std::string& failure) {
  const std::string path = Geo_GetEnvSetting("OMBRIX_RECEIVER_SCENARIO");
  ReceiverScenario scenario;
  if (!path.empty()) {
    // Binary mode passes line ends through unchanged; the parser takes a carriage return as a
    // blank.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      failure = "cannot read the receiver scenario " + path;
      return nullptr;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string error;
    if (!ParseReceiverScenario(text, scenario, error)) {
      failure = path + ", " + error;
      return nullptr;
    }
  }
  // Checked after parsing, because the file can switch creation off.
  if (!scenario.defaults.creatable) {
    failure = "the receiver scenario says the receiver cannot be created";
    return nullptr;
  }
  return std::make_unique<SimulatedReceiver>(std::move(scenario));
}
