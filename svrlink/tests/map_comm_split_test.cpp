// The frame splitter on its own (processData on a buffer), observers, small
// state, the send path without a connection, and UDP.

#include <algorithm>

#include "link_fixture.h"

namespace {

std::vector<uint8_t> cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<uint8_t> slice(const std::vector<uint8_t>& v, size_t from, size_t to) {
  return std::vector<uint8_t>(v.begin() + long(from), v.begin() + long(std::min(to, v.size())));
}

const std::vector<uint8_t> kAck = makeFrame(2, Body().u32(9).u32(10).u32(0).bytes);
const std::vector<uint8_t> kKeepAlive = makeFrame(18, {}, 77);
// A message acknowledgement (type 21): 287 bytes.
const std::vector<uint8_t> kConfirm = makeFrame(21, std::vector<uint8_t>(272, 0));

std::vector<uint8_t> badClose(std::vector<uint8_t> f) {
  f.back() = 0x5D;
  return f;
}

struct SplitCase {
  const char* name;
  std::vector<std::vector<uint8_t>> reads;  // appended one after the other
  std::vector<int32_t> usedAfter;           // recvBuf's count after each read
  std::vector<int> typesAfter;              // types told, in order, at the end
  std::vector<bool> results;                // processData's result per read
};

}  // namespace

TEST_F(LinkTest, SplitterCases) {
  const auto ackThenSeven = cat(kAck, slice(kConfirm, 0, 7));
  const std::vector<uint8_t> type50 = makeFrame(50, {});
  Body shortHead;
  shortHead.u32(11).u16(2).u16(0).u16(0).u16(0);
  const std::vector<uint8_t> length11 = cat({0x7B}, cat(shortHead.bytes, {0, 0x7D}));
  const std::vector<uint8_t> lateParser = makeFrame(150, std::vector<uint8_t>(268, 1));
  const SplitCase cases[] = {
      {"two frames in one read", {cat(kKeepAlive, kAck)}, {0}, {18, 2}, {true}},
      {"287 bytes as 100 + 187",
       {slice(kConfirm, 0, 100), slice(kConfirm, 100, 287)},
       {100, 0},
       {21},
       {true, true}},
      {"first 5 bytes alone", {slice(kAck, 0, 5), slice(kAck, 5, 27)}, {5, 0}, {2}, {true, true}},
      {"5 bytes without a brace", {{1, 2, 3, 4, 5}}, {0}, {}, {false}},
      // No parser serves type 50: the splitter steps over the frame once it
      // is whole and reads what follows.
      {"type 50 at the front is stepped over", {cat(type50, kAck)}, {0}, {2}, {true}},
      {"type 50 in two reads",
       {slice(type50, 0, 14), cat(slice(type50, 14, 15), kAck)},
       {14, 0},
       {2},
       {true, true}},
      {"type 50 behind a failed keep-alive",
       {cat(badClose(kKeepAlive), cat(type50, kKeepAlive))},
       {0},
       {18},
       {true}},
      {"length 11", {length11}, {0}, {}, {false}},
      {"good frame and 7 bytes",
       {ackThenSeven, slice(kConfirm, 7, 287)},
       {7, 0},
       {2, 21},
       {true, true}},
      {"bad checksum, then a good frame", {cat(badChecksum(kConfirm), kAck)}, {0}, {2}, {true}},
      {"a later id gets its parser", {lateParser}, {0}, {150}, {true}},
  };
  for (const SplitCase& c : cases) {
    RecordingObserver seen;
    link.unregObsver(&observer);
    link.regObsver(&seen);
    Geo_Buffer<2048> recv, tmp;
    for (size_t i = 0; i < c.reads.size(); ++i) {
      recv.append(c.reads[i].data(), int32_t(c.reads[i].size()));
      EXPECT_EQ(link.processData(recv, tmp), bool(c.results[i])) << c.name << " read " << i;
      EXPECT_EQ(recv.used, c.usedAfter[i]) << c.name << " read " << i;
    }
    std::vector<int> types;
    for (const auto& n : seen.notices()) types.push_back(n.type);
    EXPECT_EQ(types, c.typesAfter) << c.name;
    link.unregObsver(&seen);
    link.regObsver(&observer);
  }
}

// Another link's end unloads the codec under this one: its frames, of
// known types, find no parser and are stepped over as a frame of an
// unknown type is, once whole, so the buffer never holds more than one.
TEST_F(LinkTest, WithoutTheCodecFramesAreSteppedOver) {
  { const CMapComm other; }
  Geo_Buffer<2048> recv, tmp;
  for (int i = 0; i < 40; ++i) {
    const auto& frame = i % 2 == 0 ? kConfirm : kAck;
    recv.append(frame.data(), int32_t(frame.size()));
    EXPECT_TRUE(link.processData(recv, tmp)) << i;
    ASSERT_EQ(recv.used, 0) << i;
  }
  recv.append(kConfirm.data(), 100);
  EXPECT_TRUE(link.processData(recv, tmp));
  EXPECT_EQ(recv.used, 100);
  recv.append(kConfirm.data() + 100, int32_t(kConfirm.size() - 100));
  EXPECT_TRUE(link.processData(recv, tmp));
  EXPECT_EQ(recv.used, 0);
  EXPECT_TRUE(observer.notices().empty());
}

TEST_F(LinkTest, TailMovesToTheFront) {
  Geo_Buffer<2048> recv, tmp;
  const auto bytes = cat(kAck, slice(kConfirm, 0, 7));
  recv.append(bytes.data(), int32_t(bytes.size()));
  EXPECT_TRUE(link.processData(recv, tmp));
  ASSERT_EQ(recv.used, 7);
  EXPECT_TRUE(std::equal(kConfirm.begin(), kConfirm.begin() + 7, recv.data()));
}

TEST(LinkObservers, RegistrationAndRelay) {
  CMapComm link;
  RecordingObserver first, second;
  EXPECT_FALSE(link.update(1, 2, nullptr, 3, 4));
  EXPECT_FALSE(link.regObsver(nullptr));
  EXPECT_FALSE(link.unregObsver(nullptr));
  EXPECT_TRUE(link.unregObsver(&first));  // never registered
  EXPECT_TRUE(link.regObsver(&first));
  EXPECT_TRUE(link.regObsver(&first));
  EXPECT_TRUE(link.regObsver(&second));
  EXPECT_TRUE(link.update(1, 2, nullptr, 3, 4));
  EXPECT_EQ(first.notices().size(), 1u);
  EXPECT_TRUE(second.notices().empty());
  EXPECT_TRUE(link.unregObsver(&first));
  link.update(1, 2, nullptr, 3, 4);
  EXPECT_EQ(first.notices().size(), 1u);
  EXPECT_EQ(second.notices().size(), 1u);
  link.unregObsver(&second);
}

TEST(LinkState, IdsFlagsAndTheUnconnectedSendPath) {
  CMapComm link;
  RecordingObserver observer;
  link.regObsver(&observer);
  EXPECT_EQ(link.getID(), 0);
  link.setIdFrom(65535);
  EXPECT_EQ(link.getID(), 65535);
  EXPECT_EQ(link.id, 65535);
  EXPECT_FALSE(link.isLog());
  link.setLog(true);
  EXPECT_TRUE(link.isLog());
  // Frames appended while there is no connection wait for one.
  queueFrame(link, kAck);
  link.exSendX();
  EXPECT_EQ(link.sendBuf.used, int32_t(kAck.size()));
  // A direct send without a connection fails; no connection was lost.
  ASSERT_TRUE(link.lockSend(10));
  std::vector<uint8_t> bytes = kAck;
  EXPECT_FALSE(link.sendMemery(bytes.data(), int32_t(bytes.size())));
  link.unlockSend();
  EXPECT_TRUE(link.disCon());
  EXPECT_EQ(observer.lossCount(), 0u);
  // Once exiting, the pump and direct sends do nothing.
  link.willExit(true);
  EXPECT_TRUE(link.willExit());
  EXPECT_FALSE(link.sendMemery(bytes.data(), 1));
  link.unregObsver(&observer);
}

TEST(LinkLifetime, DestroyingAConnectedLinkTellsTheObserverOnce) {
  DataServer server;
  RecordingObserver observer;
  {
    CMapComm link;
    link.regObsver(&observer);
    ASSERT_TRUE(link.connSvr(L"127.0.0.1", server.port(), false));
  }
  EXPECT_EQ(observer.lossCount(), 1u);
  EXPECT_EQ(observer.notices().size(), 1u);
}

TEST(LinkUdp, DatagramReachesATestSocket) {
  CMapComm link;
  const unsigned char data[] = "position report";
  EXPECT_FALSE(link.sendUDPack(L"127.0.0.1", 9, data, sizeof data));  // no UDP socket yet
  Geo_Socket receiver;
  ASSERT_TRUE(receiver.createUdpServer(0));
  uint16_t port = 0;
  ASSERT_TRUE(receiver.localAddress(nullptr, &port));
  ASSERT_TRUE(link.createUDPClient());
  EXPECT_FALSE(link.sendUDPack(L"", port, data, sizeof data));
  EXPECT_FALSE(link.sendUDPack(L"127.0.0.1", 0, data, sizeof data));
  EXPECT_TRUE(link.sendUDPack(L"127.0.0.1", port, data, sizeof data));
  ASSERT_GT(receiver.waitReadable(2000000), 0);
  char in[64] = {};
  EXPECT_EQ(receiver.recv(in, sizeof in, 0), int32_t(sizeof data));
  EXPECT_STREQ(in, "position report");
  receiver.close(false);
}
