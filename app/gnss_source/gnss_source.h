#pragma once
// Where the GNSS client reads from: the receiver type of the stored
// receiver settings (GpsConfig HardType), and the local ports.

#include <cstdint>

// The receiver type, which is also the index of the port settings' receiver
// list. Types 0, 1 and 4 read the bridge's loopback connection, 5 UDP, the
// others a serial port.
enum GnssSourceType : int {
  GNSS_SOURCE_BRIDGE = 0,          // the GNSS bridge service, started by the program
  GNSS_SOURCE_BRIDGE_IGNORED = 1,  // the same, its sentences framed and then ignored
  GNSS_SOURCE_SERIAL = 2,
  GNSS_SOURCE_SERIAL_BEIDOU = 3,
  GNSS_SOURCE_LOCAL_SERVICE = 4,  // a service on the bridge's port that the program does not start
  GNSS_SOURCE_UDP = 5,            // datagrams from any sender
  GNSS_SOURCE_SERIAL_NTRIP = 6,   // serial, with the NTRIP client library for corrections
};

// The bridge's TCP port on 127.0.0.1, and the UDP port of type 5.
constexpr std::uint16_t GNSS_BRIDGE_PORT = 2000;
constexpr std::uint16_t GNSS_UDP_PORT = 8098;

// The ports in use: OMBRIX_GNSS_BRIDGE_PORT and OMBRIX_GNSS_UDP_PORT when
// they hold a port number (1 to 65535), so that tests run their own peers
// beside a real bridge; the constants above otherwise.
std::uint16_t GnssBridgePort();
std::uint16_t GnssUdpPort();

// Types read over the bridge's loopback connection.
bool IsBridgeSource(int sourceType);
// Types whose sentences are dispatched into the live state (all but 1).
bool DispatchesSentences(int sourceType);
