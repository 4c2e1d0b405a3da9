// The link against the data-server simulator over real TCP on 127.0.0.1.

#include <algorithm>
#include <random>

#include "comm_session_records.h"
#include "link_fixture.h"

namespace {

// The main program's answer to a login answer: take the terminal id and
// count as logged in.
class LoginObserver : public RecordingObserver {
 public:
  explicit LoginObserver(CMapComm& l) : link(l) {}
  bool update(uint32_t value, int32_t type, void* record, uint16_t idFrom, uint16_t idTo) override {
    if (value != 0xFFFFFFFFu && type == 2) {
      auto* ack = static_cast<Comm_LoginAck*>(record);
      if (ack->result == 10) {
        link.setIdFrom(uint16_t(ack->terminalId));
        link.setLog(true);
      }
    }
    return RecordingObserver::update(value, type, record, idFrom, idTo);
  }
  CMapComm& link;
};

size_t countType(const std::vector<std::string>& frames, int type) {
  return size_t(std::count_if(frames.begin(), frames.end(), [&](const std::string& l) {
    return ombrix_test::JsonField(l, "type") == std::to_string(type);
  }));
}

}  // namespace

TEST_F(LinkTest, LoginRoundTripAndKeepAliveBytes) {
  startServer();
  LoginObserver login(link);
  link.unregObsver(&observer);
  link.regObsver(&login);
  ASSERT_TRUE(connect());
  queueFrame(link, loginFrame(link, "survey01", "field-pass"));
  ASSERT_TRUE(pumpUntil(link, [&] { return link.isLog(); }));
  const auto notices = login.notices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].type, 2);
  EXPECT_EQ(notices[0].digest, "2|258,10,0");
  EXPECT_EQ(link.getID(), 0x0102);

  // The counter is the process's: draw until the keep-alive gets 5.
  while (link.get_sendSeq() != 4) {
  }
  link.exKeepLiveX();
  ASSERT_TRUE(server->waitLog([](const std::vector<std::string>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return ombrix_test::JsonField(l, "type") == "18";
    });
  }));
  std::string keepAlive;
  for (const std::string& l : server->framesIn()) {
    if (ombrix_test::JsonField(l, "type") == "18") keepAlive = ombrix_test::JsonField(l, "hex");
    EXPECT_EQ(ombrix_test::JsonField(l, "errors"), "[]") << l;
  }
  EXPECT_EQ(keepAlive, "7b0000000c00120005010203e8f37d");

  // The other terminal type's keep-alive carries type 115 (00 73).
  link.setTerminalType(1);
  link.exKeepLiveX();
  ASSERT_TRUE(server->waitLog(
      [](const std::vector<std::string>& lines) { return countType(lines, 115) == 1; }));
  link.regObsver(&observer);
  link.unregObsver(&login);
}

TEST_F(LinkTest, RefusedLoginsGiveTheirResults) {
  struct Case {
    const char* user;
    const char* password;
    uint32_t result;
  };
  const Case cases[] = {{"nobody", "x", 11},
                        {"survey01", "wrong", 12},
                        {"elsewhere", "field-pass", 13},
                        {"portfail", "field-pass", 14}};
  startServer();
  ASSERT_TRUE(connect());
  for (const Case& c : cases) {
    const size_t before = observer.notices().size();
    queueFrame(link, loginFrame(link, c.user, c.password));
    ASSERT_TRUE(pumpUntil(link, [&] { return observer.notices().size() > before; })) << c.user;
    EXPECT_EQ(observer.notices().back().digest, "2|0," + std::to_string(c.result) + ",0") << c.user;
  }
  EXPECT_FALSE(link.isLog());
}

TEST_F(LinkTest, LoginAnswerFollowsTheFrameTheServerIsSending) {
  // The login arrives while the server is between two pieces of a 287-byte
  // frame: the answer comes after that frame, never inside it.
  const std::vector<uint8_t> confirm = makeFrame(21, std::vector<uint8_t>(272, 0x20));
  startServer({sendHexStep(confirm, {5}, 400)});
  ASSERT_TRUE(connect());
  queueFrame(link, loginFrame(link, "survey01", "field-pass"));
  ASSERT_TRUE(pumpUntil(link, [&] { return observer.notices().size() >= 2; }));
  const auto notices = observer.notices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].type, 21);
  EXPECT_EQ(notices[1].digest, "2|258,10,0");
}

TEST_F(LinkTest, KeepAliveOnlyWhenLoggedInButSequenceAlwaysDrawn) {
  startServer();
  ASSERT_TRUE(connect());
  const uint16_t before = link.get_sendSeq();
  link.exKeepLiveX();
  EXPECT_EQ(link.get_sendSeq(), uint16_t(before + 2));
  link.setLog(true);
  link.exKeepLiveX();
  ASSERT_TRUE(
      server->waitLog([](const std::vector<std::string>& l) { return countType(l, 18) == 1; }));
  EXPECT_EQ(ombrix_test::JsonField(server->framesIn()[0], "seq"),
            std::to_string(uint16_t(before + 3)));
}

TEST_F(LinkTest, FiftyMixedFramesInRandomPiecesArriveInOrder) {
  std::mt19937 rng(20261214);
  std::vector<MixedFrame> frames;
  std::vector<uint8_t> stream;
  for (int i = 0; i < 50; ++i) {
    frames.push_back(makeMixedFrame(rng));
    stream.insert(stream.end(), frames.back().bytes.begin(), frames.back().bytes.end());
  }
  // Pieces of 1 to 700 bytes, so heads, bodies and braces are cut anywhere.
  std::vector<size_t> pieces;
  for (size_t left = stream.size(); left > 0;) {
    const size_t n = std::min<size_t>(left, 1 + rng() % 700);
    pieces.push_back(n);
    left -= n;
  }
  startServer({sendHexStep(stream, pieces, 2)});
  ASSERT_TRUE(connect());
  ASSERT_TRUE(pumpUntil(
      link, [&] { return observer.notices().size() >= frames.size(); }, std::chrono::seconds(30)));
  const auto notices = observer.notices();
  ASSERT_EQ(notices.size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(notices[i].digest, frames[i].digest) << "frame " << i;
    EXPECT_EQ(notices[i].idFrom, 1000);
    EXPECT_EQ(notices[i].idTo, 0x0102);
  }
}

TEST_F(LinkTest, LaterIdsGetTheirParserAndServerCloseGivesOneNotice) {
  // Type 150: a fixed-size layer request of 280 bytes, made on first use.
  const std::vector<uint8_t> body(268, 0x41);
  std::vector<uint8_t> two = makeFrame(150, body, 1);
  const std::vector<uint8_t> second = makeFrame(150, body, 2);
  two.insert(two.end(), second.begin(), second.end());
  startServer({sendHexStep(two), "{\"pause_ms\":50}", "{\"close\":true}"});
  ASSERT_TRUE(connect());
  ASSERT_TRUE(pumpUntil(link, [&] { return observer.lossCount() == 1; }));
  for (int i = 0; i < 20; ++i) link.exRecvX();
  const auto notices = observer.notices();
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[0].type, 150);
  EXPECT_EQ(notices[1].type, 150);
  const auto& lost = notices[2];
  EXPECT_EQ(lost.value, 0xFFFFFFFFu);
  EXPECT_EQ(lost.type, 0);
  EXPECT_FALSE(lost.hasRecord);
  EXPECT_EQ(lost.idFrom, 0);
  EXPECT_EQ(lost.idTo, 0);
}

TEST_F(LinkTest, FrameArrivingInTinyPiecesIsNotLost) {
  // The first 5 bytes arrive alone: they are kept, not discarded.
  const std::vector<uint8_t> frame = makeFrame(2, Body().u32(7).u32(10).u32(0).bytes);
  startServer({sendHexStep(frame, {5, 6, 1}, 60)});
  ASSERT_TRUE(connect());
  ASSERT_TRUE(pumpUntil(link, [&] { return !observer.notices().empty(); }));
  EXPECT_EQ(observer.notices()[0].digest, "2|7,10,0");
}

TEST_F(LinkTest, OversizedFrameHeadDropsTheConnection) {
  CMapCommLimits limits;
  limits.maxFrameLength = 1 << 20;
  link.setLimits(limits);
  Body head;
  head.u32(100u << 20).u16(13).u16(1).u16(1000).u16(1);
  std::vector<uint8_t> bytes{0x7B};
  bytes.insert(bytes.end(), head.bytes.begin(), head.bytes.end());
  bytes.resize(4000, 0x55);
  startServer({sendHexStep(bytes)});
  ASSERT_TRUE(connect());
  ASSERT_TRUE(pumpUntil(link, [&] { return observer.lossCount() == 1; }));
  EXPECT_TRUE(observer.notices().size() == 1);
  ASSERT_TRUE(server->waitLog([](const std::vector<std::string>& l) {
    return std::any_of(l.begin(), l.end(), [](const std::string& s) {
      return ombrix_test::JsonField(s, "event") == "close";
    });
  }));
}

TEST_F(LinkTest, LongReceiveSendsKeepAlivesAtTheIntervalNotBeforeEveryRead) {
  CMapCommLimits limits;
  limits.receiveKeepAliveSeconds = 0.1;
  link.setLimits(limits);
  startServer({"{\"flood\":150000000}"});
  ASSERT_TRUE(connect());
  link.setLog(true);
  const auto start = std::chrono::steady_clock::now();
  double longestCall = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500)) {
    const auto t0 = std::chrono::steady_clock::now();
    link.exRecvX();
    longestCall = std::max(
        longestCall, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  link.disCon();
  server->waitLog([](const std::vector<std::string>& l) {
    return std::any_of(l.begin(), l.end(), [](const std::string& s) {
      return ombrix_test::JsonField(s, "event") == "close";
    });
  });
  const size_t keepAlives = countType(server->framesIn(), 18);
  // At most one per interval (hundreds of reads happen per interval).
  EXPECT_LE(keepAlives, size_t(elapsed / limits.receiveKeepAliveSeconds) + 1);
  if (longestCall > 2 * limits.receiveKeepAliveSeconds) {
    EXPECT_GE(keepAlives, 1u);
  }
}

TEST_F(LinkTest, ConnectionsAndNotices) {
  startServer();
  // A port nobody listens on: false and no socket; the connection that
  // stood before went with one notice.
  ASSERT_TRUE(connect());
  EXPECT_FALSE(link.connSvr(L"127.0.0.1", 1, false));
  EXPECT_EQ(observer.lossCount(), 1u);  // the previous connection went
  link.exSendX();
  // A name is looked up.
  ASSERT_TRUE(link.connSvr(L"localhost", server->port(), false));
  // disCon twice: one notice, logged cleared.
  link.setLog(true);
  EXPECT_TRUE(link.disCon());
  EXPECT_TRUE(link.disCon());
  EXPECT_EQ(observer.lossCount(), 2u);
  EXPECT_FALSE(link.isLog());
  // Via the cellular link on Linux: the system's link counts as up.
  EXPECT_TRUE(link.connSvr(L"127.0.0.1", server->port(), true));
}

TEST_F(LinkTest, ADataFrameWaitsForTheLoginAndThenLeavesOnce) {
  startServer();
  LoginObserver login(link);
  link.unregObsver(&observer);
  link.regObsver(&login);
  // A task submission (type 9) handed in before the login, with the link
  // connected and with no connection at all.
  const std::vector<uint8_t> submission = makeFrame(9, Body().text("T1", 64).bytes, 7, 0, 1000);
  for (const bool connected : {true, false}) {
    SCOPED_TRACE(connected);
    if (connected) ASSERT_TRUE(connect());
    queueFrame(link, submission);
    link.exSendX();
    link.exSendX();
    EXPECT_EQ(link.sendBuf.used, int32_t(submission.size()));
    if (!connected) ASSERT_TRUE(connect());
    // The login frame, appended after it, goes first and alone.
    queueFrame(link, loginFrame(link, "survey01", "field-pass"));
    ASSERT_TRUE(pumpUntil(link, [&] { return link.isLog(); }));
    ASSERT_TRUE(server->waitLog(
        [](const std::vector<std::string>& lines) { return countType(lines, 9) == 1; }));
    std::vector<std::string> types;
    for (const std::string& line : server->framesIn())
      types.push_back(ombrix_test::JsonField(line, "type"));
    EXPECT_EQ(types, (std::vector<std::string>{"1", "9"}));
    link.disCon();
    startServer();
  }
  link.regObsver(&observer);
  link.unregObsver(&login);
}
