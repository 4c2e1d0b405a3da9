// The shared clients over real loopback connections: a replaced client's
// descriptor stays its own while any thread still holds it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <memory>

#include "client_set.h"

namespace {

struct Connection {
  Geo_Socket peer;   // the program's end
  ClientPtr client;  // the bridge's end
};

class ClientSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.createTcpServerOn(L"127.0.0.1", 0));
    ASSERT_TRUE(m_server.localAddress(nullptr, &m_port));
  }
  void TearDown() override { m_server.close(false); }
  Connection Connect() {
    Connection c;
    EXPECT_TRUE(c.peer.connectTcp(L"127.0.0.1", m_port));
    Geo_Socket accepted;
    EXPECT_TRUE(m_server.accept(accepted));
    c.client = std::make_shared<ClientConnection>(accepted);
    return c;
  }
  static bool Open(int fd) { return fcntl(fd, F_GETFD) != -1; }
  // What the peer reads within a short wait: bytes, "" at the end, "-" for none yet.
  static std::string PeerReads(Geo_Socket& peer) {
    if (peer.waitReadable(200000) <= 0) return "-";
    char buffer[64];
    const int n = peer.recv(buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, n) : "";
  }

  Geo_Socket m_server;
  std::uint16_t m_port = 0;
};

TEST_F(ClientSetTest, AReplacedClientEndsForItsPeerButStaysReadable) {
  ClientSet set;
  Connection first = Connect();
  Connection second = Connect();
  set.Replace(first.client);
  std::vector<ClientPtr> heldBySender = set.Served();  // a copy another thread works on
  set.Replace(second.client);

  EXPECT_EQ(set.Served(), std::vector<ClientPtr>{second.client});
  EXPECT_EQ(set.Readable(), (std::vector<ClientPtr>{second.client, first.client}));
  heldBySender[0]->Send("late");
  EXPECT_EQ(PeerReads(first.peer), "");  // the end of the stream, not "late"
  // What the replaced peer sent is still read.
  first.peer.sendAll("$GPCMD,closegps,$GPEND", 22, 0);
  char buffer[64];
  EXPECT_EQ(first.client->Receive(buffer, sizeof buffer), 22);
  second.client->Send("ok");
  EXPECT_EQ(PeerReads(second.peer), "ok");
}

// The mend: the number is not closed (and so not handed out again) while
// a copy is held; the last one that lets go closes it.
TEST_F(ClientSetTest, TheLastHolderClosesTheDescriptor) {
  ClientSet set;
  Connection first = Connect();
  const int fd = first.client->Descriptor();
  set.Replace(first.client);
  first.client.reset();
  std::vector<ClientPtr> held = set.Readable();
  set.Replace(Connect().client);
  set.Replace(Connect().client);  // the first is now dropped by the set
  EXPECT_EQ(set.Readable().size(), 2u);
  EXPECT_TRUE(Open(fd));
  EXPECT_EQ(held[0]->Descriptor(), fd);
  held.clear();
  EXPECT_FALSE(Open(fd));
}

TEST_F(ClientSetTest, DropAndShutDownAll) {
  ClientSet set;
  Connection first = Connect();
  Connection second = Connect();
  set.Replace(first.client);
  set.Replace(second.client);
  set.Drop(first.client);
  EXPECT_EQ(set.Readable(), std::vector<ClientPtr>{second.client});
  set.ShutDownAll();
  EXPECT_TRUE(set.Readable().empty());
  EXPECT_EQ(PeerReads(second.peer), "");
}

}  // namespace
