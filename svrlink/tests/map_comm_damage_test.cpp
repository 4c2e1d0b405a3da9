// Frames that fail their checks, sent by the data-server simulator together
// with good ones, in one read and in random pieces: the link reports every
// good frame once, in order, and nothing else.

#include <algorithm>
#include <random>

#include "link_fixture.h"

namespace {

std::vector<uint8_t> cat(const std::vector<std::vector<uint8_t>>& frames) {
  std::vector<uint8_t> all;
  for (const auto& f : frames) all.insert(all.end(), f.begin(), f.end());
  return all;
}

// Task data (type 6 or 102): value1, the task name, the data length as
// declared, then the data.
std::vector<uint8_t> taskData(uint16_t type, const std::vector<uint8_t>& data, uint32_t declared) {
  return makeFrame(type, Body().u32(77).text("north-line", 128).u32(declared).raw(data).bytes);
}

struct DamageCase {
  const char* name;
  std::vector<uint8_t> stream;        // what the server sends
  std::vector<std::string> reported;  // digests of the notices, in order
};

std::vector<DamageCase> damageCases() {
  const std::vector<uint8_t> keepAlive = makeFrame(18, {}, 7);
  const std::string keepAliveSeen = "18|12,18,7";
  const std::vector<uint8_t> ack = makeFrame(2, Body().u32(0x0102).u32(10).u32(3).bytes);
  const std::string ackSeen = "2|258,10,3";
  const std::vector<uint8_t> data = {0x7B, 1, 0x7D, 2, 3};
  const std::vector<uint8_t> task = taskData(102, data, 5);
  const std::string taskSeen = "102|77,north-line,5:123.1.125.2.3.";
  // One position report (type 11) in a list of type 129.
  const std::vector<uint8_t> positions = makeFrame(129, makeFrame(11, Body()
                                                                          .u32(1)
                                                                          .u32(2)
                                                                          .u32(3)
                                                                          .u16(4)
                                                                          .u16(5)
                                                                          .u32(6)
                                                                          .u8(7)
                                                                          .text("p", 32)
                                                                          .text("q", 32)
                                                                          .bytes));
  return {
      // The keep-alive's length field says 13: one body byte, sealed for it.
      {"keep-alive declaring length 13, then a keep-alive",
       cat({makeFrame(18, {0xA5}), keepAlive}),
       {keepAliveSeen}},
      // Type 40 is made for the layer list, whose checks take 183 only.
      {"type-40 frame, then a login answer", cat({makeFrame(40, {}), ack}), {ackSeen}},
      {"task data declaring a wrong length, a login answer, task data",
       cat({taskData(6, data, 4), ack, task}),
       {ackSeen, taskSeen}},
      {"fixed-size frame with a bad checksum, then task data",
       cat({badChecksum(ack), task}),
       {taskSeen}},
      {"task data with a bad checksum, then a login answer",
       cat({badChecksum(task), ack}),
       {ackSeen}},
      {"list with a bad checksum, then a keep-alive",
       cat({badChecksum(positions), keepAlive}),
       {keepAliveSeen}},
  };
}

// What the link reports while the server sends `stream` in `pieces`.
std::vector<std::string> reportedFor(const std::vector<uint8_t>& stream,
                                     const std::vector<size_t>& pieces, size_t expected) {
  DataServer server({sendHexStep(stream, pieces, 2)});
  CMapComm link;
  RecordingObserver observer;
  link.regObsver(&observer);
  EXPECT_TRUE(link.connSvr(L"127.0.0.1", server.port(), false));
  pumpUntil(link, [&] { return observer.notices().size() >= expected; });
  // A while longer: whatever else the link would report shows up too.
  pumpUntil(
      link, [] { return false; }, std::chrono::milliseconds(100));
  link.unregObsver(&observer);
  std::vector<std::string> digests;
  for (const auto& n : observer.notices()) digests.push_back(n.digest);
  return digests;
}

}  // namespace

TEST(LinkDamagedFrames, EveryGoodFrameIsReportedOnceInOrder) {
  std::mt19937 rng(20260412);
  for (const DamageCase& c : damageCases()) {
    ASSERT_LE(c.stream.size(), 1024u) << c.name << ": more than one read of the link";
    EXPECT_EQ(reportedFor(c.stream, {}, c.reported.size()), c.reported) << c.name << ", one read";
    for (int round = 0; round < 2; ++round) {
      std::vector<size_t> pieces;
      for (size_t left = c.stream.size(); left > 0;) {
        const size_t n = std::min(left, 1 + rng() % std::min<size_t>(700, c.stream.size()));
        pieces.push_back(n);
        left -= n;
      }
      EXPECT_EQ(reportedFor(c.stream, pieces, c.reported.size()), c.reported)
          << c.name << ", pieces " << ::testing::PrintToString(pieces);
    }
  }
}
