#pragma once
// Where the GNSS client reads from: the receiver type of the stored
// receiver settings (GpsConfig HardType, nmea/receiver_type.h), and the
// local ports.

#include <cstdint>

#include "nmea/receiver_type.h"

// The bridge's TCP port on 127.0.0.1, and the UDP port.
constexpr std::uint16_t GNSS_BRIDGE_PORT = 2000;
constexpr std::uint16_t GNSS_UDP_PORT = 8098;

// The ports in use: OMBRIX_GNSS_BRIDGE_PORT and OMBRIX_GNSS_UDP_PORT when
// they hold a port number (1 to 65535), so that tests run their own peers
// beside a real bridge; the constants above otherwise.
std::uint16_t GnssBridgePort();
std::uint16_t GnssUdpPort();
