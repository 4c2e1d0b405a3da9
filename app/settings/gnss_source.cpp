/*
 * Settles the GNSS port numbers, where a valid environment setting overrides the built-in one, and
 * sorts source types by whether they use the bridge and whether their sentences are dispatched.
 */
#include "gnss_source.h"

#include "geo_env_setting.h"

namespace {

std::uint16_t PortSetting(const char* name, std::uint16_t fallback) {
  const std::optional<long> port = Geo_GetEnvNumber(name);
  // The range is checked before the narrowing cast, which would turn 65537 into 1.
  return port && *port >= 1 && *port <= 65535 ? static_cast<std::uint16_t>(*port) : fallback;
}

}  // namespace

std::uint16_t GnssBridgePort() { return PortSetting("OMBRIX_GNSS_BRIDGE_PORT", GNSS_BRIDGE_PORT); }

std::uint16_t GnssUdpPort() { return PortSetting("OMBRIX_GNSS_UDP_PORT", GNSS_UDP_PORT); }

bool IsBridgeSource(int sourceType) {
  return sourceType == GNSS_SOURCE_BRIDGE || sourceType == GNSS_SOURCE_BRIDGE_IGNORED ||
         sourceType == GNSS_SOURCE_LOCAL_SERVICE;
}

bool DispatchesSentences(int sourceType) { return sourceType != GNSS_SOURCE_BRIDGE_IGNORED; }
