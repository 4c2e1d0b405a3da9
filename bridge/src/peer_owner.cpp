/*
 * Finds the user at the far end of a loopback connection by writing both ends as the kernel's TCP
 * table does and searching for the line that has them. Any failure on the way gives none, which
 * AcceptThread treats as a foreign user, since an empty optional never equals a uid.
 */
#include "peer_owner.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Columns of a line of the table, counted from 0.
constexpr int kLocalColumn = 1;
constexpr int kRemoteColumn = 2;
// The colon-joined pairs, such as tx_queue:rx_queue, count as one column each.
constexpr int kUidColumn = 7;

bool EndpointOf(int fd, bool peer, std::string& endpoint) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  const int result = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                          : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  if (result != 0 || address.sin_family != AF_INET) return false;
  endpoint = TcpTableEndpoint(address.sin_addr.s_addr, ntohs(address.sin_port));
  return true;
}

}  // namespace

std::string TcpTableEndpoint(std::uint32_t networkAddress, std::uint16_t port) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X:%04X", networkAddress, port);
  return text;
}

std::optional<unsigned> FindTcpSocketOwner(std::string_view table, const std::string& local,
                                           const std::string& remote) {
  std::istringstream lines{std::string(table)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream columns(line);
    std::string column[kUidColumn + 1];
    int read = 0;
    while (read <= kUidColumn && columns >> column[read]) ++read;
    // Short lines are skipped here, and so is the heading, whose words match no endpoint.
    if (read <= kUidColumn || column[kLocalColumn] != local || column[kRemoteColumn] != remote) {
      continue;
    }
    unsigned uid = 0;
    const std::string& text = column[kUidColumn];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), uid);
    if (error == std::errc() && end == text.data() + text.size()) return uid;
  }
  return std::nullopt;
}

std::optional<unsigned> PeerOwner(Geo_Socket& accepted) {
  std::string ours, theirs;
  const int fd = static_cast<int>(accepted.getHandle());
  if (!EndpointOf(fd, false, ours) || !EndpointOf(fd, true, theirs)) return std::nullopt;
  std::ifstream file("/proc/net/tcp");
  const std::string table{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // The ends are swapped on purpose. Our accepted socket has a line of its own with ours as the
  // local end, and finding that one would give the bridge's own uid for every client.
  return FindTcpSocketOwner(table, theirs, ours);
}
