// The owner of a connection's other end, from /proc/net/tcp text and from
// a real loopback connection.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "peer_owner.h"

namespace {

// A listener on 2000, a connection to it from port 41394 (A1B2) owned by
// 1000, and the bridge's end of it owned by 0; an IPv4 line of another
// address pair with the same ports.
const char kTable[] =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout "
    "inode\n"
    "   0: 0100007F:07D0 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 "
    "1001 1 0000000000000000 100 0 0 10 0\n"
    "   1: 0100007F:A1B2 0100007F:07D0 01 00000000:00000000 00:00000000 00000000  1000        0 "
    "1002 1 0000000000000000 20 4 30 10 -1\n"
    "   2: 0100007F:07D0 0100007F:A1B2 01 00000000:00000000 00:00000000 00000000     0        0 "
    "1003 1 0000000000000000 20 4 30 10 -1\n"
    "   3: 0200007F:A1B2 0100007F:07D0 01 00000000:00000000 00:00000000 00000000 65534        0 "
    "1004 1 0000000000000000 20 4 30 10 -1\n"
    "   4: 0100007F:B000 0100007F:07D0 01 00000000:00000000 00:00000000 00000000\n";

TEST(PeerOwner, FindsTheLineOfTheAddressPair) {
  const std::string bridge = TcpTableEndpoint(inet_addr("127.0.0.1"), 2000);
  ASSERT_EQ(bridge, "0100007F:07D0");
  const struct {
    const char* peer;
    std::uint16_t port;
    std::optional<unsigned> owner;
  } cases[] = {
      {"127.0.0.1", 0xA1B2, 1000u},         // the client's end, not the bridge's
      {"127.0.0.2", 0xA1B2, 65534u},        // another address, same port
      {"127.0.0.1", 0xB000, std::nullopt},  // a cut line
      {"127.0.0.1", 0x1234, std::nullopt},  // no such connection
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindTcpSocketOwner(kTable, TcpTableEndpoint(inet_addr(c.peer), c.port), bridge),
              c.owner)
        << c.peer << ":" << c.port;
  }
  EXPECT_EQ(FindTcpSocketOwner("", bridge, bridge), std::nullopt);
}

TEST(PeerOwner, AConnectionOfThisProcessIsOurs) {
  Geo_Socket server, client, accepted;
  ASSERT_TRUE(server.createTcpServerOn(L"127.0.0.1", 0));
  std::uint16_t port = 0;
  ASSERT_TRUE(server.localAddress(nullptr, &port));
  ASSERT_TRUE(client.connectTcp(L"127.0.0.1", port));
  ASSERT_TRUE(server.accept(accepted));
  EXPECT_EQ(PeerOwner(accepted), geteuid());
  client.close(false);
  accepted.close(false);
  server.close(false);
  EXPECT_EQ(PeerOwner(accepted), std::nullopt);
}

}  // namespace
