#pragma once
// Ports on 127.0.0.1 for tests: one that was free a moment ago, for a peer
// of a test to listen on (type SOCK_STREAM or SOCK_DGRAM), and one that
// refuses every connection for as long as the test holds it.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <random>

namespace ombrix_test {

inline sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

// Binds a socket of `type` to a port the kernel chooses; gives the socket
// and writes the port to `port`.
inline int BindAnyPort(int type, std::uint16_t& port) {
  const int s = socket(AF_INET, type, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return s;
}

// The kernel hands the ports of its ephemeral range to every bind to port 0
// and to every connection's own end, so a port of that range freed a moment
// ago may be taken by another test before the peer listens on it. A port
// below the range, free now, is taken only by a test naming it.
inline std::uint16_t FreePort(int type = SOCK_STREAM) {
  constexpr unsigned kLowest = 10000;
  unsigned ephemeralLow = 0, ephemeralHigh = 0;
  std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> ephemeralLow >> ephemeralHigh;
  thread_local std::mt19937 pick(std::random_device{}());
  for (int attempt = 0; ephemeralLow > kLowest + 1000 && attempt < 100; ++attempt) {
    const auto port = static_cast<std::uint16_t>(
        std::uniform_int_distribution<unsigned>(kLowest, ephemeralLow - 1)(pick));
    const int s = socket(AF_INET, type, 0);
    const sockaddr_in address = Loopback(port);
    const bool free = bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(s);
    if (free) return port;
  }
  std::uint16_t port = 0;
  close(BindAnyPort(type, port));
  return port;
}

// Bound and never listening: a connection to it is refused at once. A port
// only free a moment ago is not enough for that, as another test running
// beside may listen on it, or a connection of ours may take it as its own
// end and connect to itself.
class ClosedPort {
 public:
  ClosedPort() { m_socket = BindAnyPort(SOCK_STREAM, m_port); }
  ~ClosedPort() { close(m_socket); }
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;

  std::uint16_t port() const { return m_port; }

 private:
  std::uint16_t m_port = 0;
  int m_socket = -1;
};

}  // namespace ombrix_test
