/*
 * Looks up both ports in the environment, with the header's constants as fallbacks.
 */
#include "gnss_source/gnss_source.h"

#include "geo_env_setting.h"

std::uint16_t GnssBridgePort() {
  return Geo_GetEnvPort("OMBRIX_GNSS_BRIDGE_PORT", GNSS_BRIDGE_PORT);
}

std::uint16_t GnssUdpPort() { return Geo_GetEnvPort("OMBRIX_GNSS_UDP_PORT", GNSS_UDP_PORT); }
