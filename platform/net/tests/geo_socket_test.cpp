// The socket wrapper over real sockets on 127.0.0.1.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <numeric>
#include <thread>
#include <vector>

#include "geo_error.h"
#include "geo_socket.h"

namespace {

// A listening server on a free port and one accepted, connected pair.
struct Pair {
  Geo_Socket server, client, accepted;
  uint16_t port = 0;
  // Port 0 lets the system pick a free port, which localAddress reads back for the client. One
  // thread is enough, because the system completes the connection in the listen queue before
  // accept is called. A failed step is only recorded here and does not stop the test that builds
  // the pair.
  Pair() {
    EXPECT_TRUE(server.createTcpServer(0));
    EXPECT_TRUE(server.localAddress(nullptr, &port));
    EXPECT_TRUE(client.connectTcp(L"127.0.0.1", port));
    EXPECT_TRUE(server.accept(accepted));
  }
  // A test may already have closed one of these itself; closing a socket that holds nothing is
  // harmless.
  ~Pair() {
    client.close(false);
    accepted.close(false);
    server.close(false);
  }
};

}  // namespace

TEST(GeoSocket, StartupChecksTheVersionAndCountsTheStarts) {
  // The start count outlasts a single test, so this brings it down before the first check; a
  // cleanup with nothing started changes nothing, as the last lines show too.
  Geo_SocketCleanup();
  EXPECT_FALSE(Geo_SocketStarted());
  try {
    Geo_SocketStartup(0x0101);
    FAIL() << "no exception";
  } catch (const Geo_Error& e) {
    EXPECT_EQ(e.code, -70);
    EXPECT_EQ(e.message, L"WSAStartup failed: invalid version.");
  }
  // A refused version must not count as a start, or the two cleanups below would not bring the
  // layer down.
  EXPECT_FALSE(Geo_SocketStarted());
  Geo_SocketStartup(GEO_SOCKET_VERSION);
  Geo_SocketStartup(GEO_SOCKET_VERSION);
  EXPECT_TRUE(Geo_SocketStarted());
  // The second user's start keeps the layer up after the first one's cleanup.
  Geo_SocketCleanup();
  EXPECT_TRUE(Geo_SocketStarted());
  Geo_SocketCleanup();
  EXPECT_FALSE(Geo_SocketStarted());
  Geo_SocketCleanup();
  EXPECT_FALSE(Geo_SocketStarted());
}

TEST(GeoSocket, ResolvesDottedTextsWithoutLookupAndNamesByLookup) {
  EXPECT_EQ(Geo_ResolveHost(L"127.0.0.1"), htonl(0x7F000001));
  EXPECT_EQ(Geo_ResolveHost(L"localhost"), htonl(0x7F000001));
  // The top-level name .invalid is reserved, so no lookup may ever find it.
  EXPECT_EQ(Geo_ResolveHost(L"no-such-host.invalid"), GEO_NO_ADDRESS);
  EXPECT_EQ(Geo_Socket::ipText(htonl(0x0A000102)), L"10.0.1.2");
  // The longest dotted text, four groups of three digits and three dots, is 15 characters; the
  // sixteenth is the terminator.
  wchar_t text[16];
  Geo_Socket::ipTextCopy(htonl(0xFFFFFFFE), text);
  EXPECT_STREQ(text, L"255.255.255.254");
}

TEST(GeoSocket, ExactTransfersAndNumbers) {
  Pair p;
  std::vector<uint8_t> out(10000);
  // Each byte is its index modulo 256, so a lost or swapped piece shows up in the comparison.
  std::iota(out.begin(), out.end(), 0);
  EXPECT_TRUE(p.client.sendAll(out.data(), int32_t(out.size()), 0));
  // An empty send succeeds and adds nothing to the stream: the number sent next directly follows
  // the 10000 bytes.
  EXPECT_TRUE(p.client.sendAll(out.data(), 0, 0));
  EXPECT_TRUE(p.client.sendU32(0xA1B2C3D4, 0));
  std::vector<uint8_t> in(out.size());
  EXPECT_TRUE(p.accepted.recvAll(in.data(), int32_t(in.size()), 0));
  EXPECT_EQ(in, out);
  uint32_t value = 0;
  EXPECT_TRUE(p.accepted.recvU32(&value, 0));
  EXPECT_EQ(value, 0xA1B2C3D4u);
  // The peer closes: the exact receive fails instead of waiting.
  p.client.close(false);
  EXPECT_FALSE(p.accepted.recvAll(in.data(), 4, 0));
  // Sending into a closed connection fails, and no SIGPIPE ends the test.
  bool sent = true;
  // The first send can still succeed, since it only fills the local buffer; a later one fails once
  // the peer's system has answered with a reset. The bound keeps the loop from running on if none
  // fails.
  for (int i = 0; i < 100 && sent; ++i)
    sent = p.accepted.sendAll(out.data(), int32_t(out.size()), 0);
  EXPECT_FALSE(sent);
  EXPECT_EQ(Geo_GetLastError(), EPIPE);
}

TEST(GeoSocket, DrainingCloseReadsWhatIsPending) {
  Pair p;
  std::vector<uint8_t> out(5000, 0x5A);
  ASSERT_TRUE(p.client.sendAll(out.data(), int32_t(out.size()), 0));
  // Readable means only that some bytes are there. The 5000 may arrive in pieces, so the loop
  // below waits for all of them before the count is compared and the drain begins.
  ASSERT_GT(p.accepted.waitReadable(2000000), 0);
  while (p.accepted.pendingBytes() < 5000) std::this_thread::yield();
  EXPECT_EQ(p.accepted.pendingBytes(), 5000);
  EXPECT_TRUE(p.accepted.close(true));
  EXPECT_FALSE(p.accepted.isOpen());
  // Nothing open: closing is true at once; a drain cannot even count.
  Geo_Socket never;
  EXPECT_TRUE(never.close(false));
  EXPECT_FALSE(never.close(true));
}

TEST(GeoSocket, FailedConnectLeavesNoSocketAndTheError) {
  Geo_Socket s;
  // Nothing is expected to listen on port 1, so loopback refuses at once. The second attempt uses
  // the same object, which a failed connect must leave ready for another.
  EXPECT_FALSE(s.connectTcp(L"127.0.0.1", 1));
  EXPECT_FALSE(s.isOpen());
  EXPECT_EQ(Geo_GetLastError(), ECONNREFUSED);
  EXPECT_FALSE(s.connectTimeout(L"127.0.0.1", 1, 2));
  EXPECT_FALSE(s.isOpen());
  EXPECT_EQ(Geo_GetLastError(), ECONNREFUSED);
}

TEST(GeoSocket, ConnectWithTimeoutAcceptFromAndAddresses) {
  Geo_Socket server;
  ASSERT_TRUE(server.createTcpServer(0));
  uint16_t port = 0;
  ASSERT_TRUE(server.localAddress(nullptr, &port));
  Geo_Socket client;
  ASSERT_TRUE(client.connectTimeout(L"127.0.0.1", port, 2));
  Geo_Socket accepted;
  wchar_t peer[16] = {};
  uint16_t peerPort = 0;
  ASSERT_TRUE(server.acceptFrom(accepted, peer, &peerPort));
  EXPECT_STREQ(peer, L"127.0.0.1");
  uint16_t clientPort = 0;
  ASSERT_TRUE(client.localAddress(nullptr, &clientPort));
  // The system chose the client's port while connecting; both ends must name the same one.
  EXPECT_EQ(peerPort, clientPort);
  EXPECT_EQ(client.peerText(), L"127.0.0.1");
  EXPECT_EQ(accepted.localText(), L"127.0.0.1");
  // Blocking again after the timed connect: a receive waits for its time-out.
  EXPECT_TRUE(client.setRecvTimeout(0, 50));
  char byte;
  // The server side has sent nothing, so the receive can end only by its time-out, here 0 seconds
  // and 50 milliseconds.
  EXPECT_EQ(client.recv(&byte, 1, 0), -1);
  EXPECT_EQ(Geo_GetLastError(), EAGAIN);
  // attach closes what was held; detach forgets without closing.
  const uint32_t h = accepted.detach();
  EXPECT_FALSE(accepted.isOpen());
  Geo_Socket other;
  EXPECT_TRUE(other.attach(h));
  EXPECT_EQ(other.getHandle(), h);
  other.close(false);
  client.close(false);
  server.close(false);
  EXPECT_EQ(Geo_Socket().peerText(), L"");
}

TEST(GeoSocket, OptionsReachTheSystem) {
  Geo_Socket s;
  ASSERT_TRUE(s.create(GEO_SOCK_STREAM));
  EXPECT_TRUE(s.setReuseAddress());
  int on = 0;
  uint32_t length = sizeof on;
  EXPECT_TRUE(s.getOption(SO_REUSEADDR, &on, &length, SOL_SOCKET));
  EXPECT_EQ(on, 1);
  EXPECT_TRUE(s.setRecvTimeout(2, 500));
  timeval tv{};
  // The length goes in as the room available and comes back as the size written, so it is set anew
  // before each read.
  length = sizeof tv;
  EXPECT_TRUE(s.getOption(SO_RCVTIMEO, &tv, &length, SOL_SOCKET));
  // 2 seconds and 500 milliseconds come back as 2 and 500000 microseconds: 2000 + 500 = 2500.
  EXPECT_EQ(tv.tv_sec * 1000 + tv.tv_usec / 1000, 2500);
  EXPECT_TRUE(s.setSendTimeout(1, 0));
  EXPECT_TRUE(s.setRecvBufferSize(65536));
  EXPECT_TRUE(s.setSendBufferSize(65536));
  int size = 0;
  length = sizeof size;
  EXPECT_TRUE(s.getOption(SO_RCVBUF, &size, &length, SOL_SOCKET));
  // Linux doubles the requested size for its own bookkeeping, so the value read back may be larger
  // than asked.
  EXPECT_GE(size, 65536);
  int nonBlocking = 1;
  EXPECT_TRUE(s.ioctl(FIONBIO, &nonBlocking));
  EXPECT_FALSE(s.shutdown(SHUT_RDWR));  // not connected
  EXPECT_EQ(Geo_GetLastError(), ENOTCONN);
  s.close(false);
}

TEST(GeoSocket, DatagramsCarryTheirSender) {
  Geo_Socket server;
  ASSERT_TRUE(server.createUdpServer(0));
  uint16_t port = 0;
  ASSERT_TRUE(server.localAddress(nullptr, &port));
  Geo_Socket client;
  ASSERT_TRUE(client.createUdpClient());
  const char message[] = "$GPGGA,datagram";
  // The size includes the terminator, 15 characters and one more, so the received bytes can be
  // compared as a text.
  EXPECT_EQ(client.sendToHost(L"127.0.0.1", port, message, int32_t(sizeof message), 0),
            int32_t(sizeof message));
  char in[64] = {};
  wchar_t from[16] = {};
  uint16_t fromPort = 0;
  ASSERT_GT(server.waitReadable(2000000), 0);
  EXPECT_EQ(server.recvFromHost(in, sizeof in, 0, from, &fromPort), int32_t(sizeof message));
  EXPECT_STREQ(in, message);
  EXPECT_STREQ(from, L"127.0.0.1");
  uint16_t clientPort = 0;
  // The client was never bound to a port; the system gives it one at the first send, so its port
  // is asked for only after that.
  ASSERT_TRUE(client.localAddress(nullptr, &clientPort));
  EXPECT_EQ(fromPort, clientPort);
  client.close(false);
  server.close(false);
}

// Any count of seconds is a time-out the wait can take, the largest too.
TEST(GeoSocket, ConnectTimeoutTakesTheLargestCountOfSeconds) {
  Geo_Socket server;
  ASSERT_TRUE(server.createTcpServer(0));
  uint16_t port = 0;
  ASSERT_TRUE(server.localAddress(nullptr, &port));
  Geo_Socket client;
  // In milliseconds this count no longer fits 32 bits. The listening server lets the connect
  // finish at once, so the test never waits that long.
  EXPECT_TRUE(client.connectTimeout(L"127.0.0.1", port, INT32_MAX));
  client.close(false);
  server.close(false);
}

// A server on one address takes connections to that address only; 127.0.0.2
// is loopback too, so only the bind tells the two apart.
TEST(GeoSocket, ServerOnOneAddressRefusesTheOthers) {
  const struct {
    const wchar_t* bound;  // null: every address
    bool reachedOnSecond;
  } cases[] = {{L"127.0.0.1", false}, {nullptr, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bound ? "127.0.0.1" : "any");
    Geo_Socket server;
    ASSERT_TRUE(c.bound ? server.createTcpServerOn(c.bound, 0) : server.createTcpServer(0));
    uint16_t port = 0;
    ASSERT_TRUE(server.localAddress(nullptr, &port));
    EXPECT_EQ(server.localText(), c.bound ? L"127.0.0.1" : L"0.0.0.0");
    Geo_Socket first, second;
    // Neither connection is accepted: a connect succeeds as soon as the listen queue takes it.
    EXPECT_TRUE(first.connectTcp(L"127.0.0.1", port));
    EXPECT_EQ(second.connectTcp(L"127.0.0.2", port), c.reachedOnSecond);
    if (!c.reachedOnSecond) {
      EXPECT_EQ(Geo_GetLastError(), ECONNREFUSED);
    }
    first.close(false);
    second.close(false);
    server.close(false);
  }
}

// The one-address server reuses its address at once and leaves nothing
// open when the address is not one of this machine's.
TEST(GeoSocket, ServerOnOneAddressReusesAndFailsCleanly) {
  int reuse = 0;
  uint32_t length = sizeof reuse;
  Geo_Socket server;
  ASSERT_TRUE(server.createTcpServerOn(L"127.0.0.1", 0));
  EXPECT_TRUE(server.getOption(SO_REUSEADDR, &reuse, &length, SOL_SOCKET));
  EXPECT_EQ(reuse, 1);
  server.close(false);

  Geo_Socket foreign;
  // The address is refused at the bind, when a socket already exists; it must be closed again
  // without losing the error.
  EXPECT_FALSE(foreign.createTcpServerOn(L"192.0.2.1", 0));  // TEST-NET-1
  EXPECT_EQ(Geo_GetLastError(), EADDRNOTAVAIL);
  EXPECT_FALSE(foreign.isOpen());
}
