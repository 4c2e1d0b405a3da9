#pragma once
// Who owns the other end of a loopback connection. The kernel lists every
// IPv4 TCP socket in /proc/net/tcp, one line each:
//   sl  local_address rem_address   st tx_queue:rx_queue tr:tm->when retrnsmt   uid ...
//   0: 0100007F:07D0 0100007F:A1B2 01 00000000:00000000 00:00000000 00000000  1000 ...
// with addresses as the hex of the address's four bytes read as a host
// number and ports in hex. The client's socket is the line whose local end
// is our peer and whose remote end is us.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "geo_socket.h"

// An endpoint as the table writes it: address in network order, port in
// host order.
std::string TcpTableEndpoint(std::uint32_t networkAddress, std::uint16_t port);

// The uid of the socket with this local and remote end in the table text;
// none when no line has them.
std::optional<unsigned> FindTcpSocketOwner(std::string_view table, const std::string& local,
                                           const std::string& remote);

// The uid of the process end of an accepted loopback connection, from
// /proc/net/tcp; none when it cannot be told.
std::optional<unsigned> PeerOwner(Geo_Socket& accepted);
