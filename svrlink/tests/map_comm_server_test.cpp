// The link against the data-server simulator over real TCP on 127.0.0.1.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "comm_session_records.h"
#include "link_fixture.h"
#include "wait_until.h"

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

// A hostile server on 127.0.0.1: it accepts one connection and writes
// `frames` copies of `frame` as fast as the connection takes them, then
// keeps the connection open until it is dropped.
class StreamingPeer {
 public:
  StreamingPeer(std::vector<uint8_t> frame, size_t frames) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    EXPECT_EQ(::listen(m_listener, 1), 0);
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    std::vector<uint8_t> burst;
    for (size_t i = 0; i < frames; ++i) burst.insert(burst.end(), frame.begin(), frame.end());
    m_thread = std::thread([this, burst = std::move(burst)] {
      m_connection = ::accept(m_listener, nullptr, nullptr);
      for (size_t done = 0; m_connection >= 0 && done < burst.size();) {
        // A blocking send returns once all it was given is taken: small
        // pieces let `written` follow what the connection holds.
        const ssize_t n = ::send(m_connection, burst.data() + done,
                                 std::min<size_t>(4096, burst.size() - done), MSG_NOSIGNAL);
        if (n <= 0) return;
        done += size_t(n);
        written.store(done);
      }
      char byte;
      while (m_connection >= 0 && ::recv(m_connection, &byte, 1, 0) > 0) {
      }
    });
  }
  ~StreamingPeer() {
    ::shutdown(m_listener, SHUT_RDWR);
    if (m_connection >= 0) ::shutdown(m_connection, SHUT_RDWR);
    m_thread.join();
    if (m_connection >= 0) ::close(m_connection);
    ::close(m_listener);
  }
  uint16_t port() const { return m_port; }
  std::atomic<size_t> written{0};  // bytes the connection has taken

 private:
  int m_listener = -1;
  std::atomic<int> m_connection{-1};
  uint16_t m_port = 0;
  std::thread m_thread;
};

// Counts the frames of one type it is told of; nothing else.
class CountingObserver : public obsver {
 public:
  explicit CountingObserver(int32_t t) : type(t) {}
  bool update(uint32_t, int32_t told, void*, uint16_t, uint16_t) override {
    if (told == type) ++count;
    return true;
  }
  const int32_t type;
  std::atomic<size_t> count{0};
};

// Puts `stand` in the place of the link's observer `out` while it lives.
class ObserverInstead {
 public:
  ObserverInstead(CMapComm& link, obsver& out, obsver& stand)
      : m_link(link), m_out(out), m_stand(stand) {
    m_link.unregObsver(&m_out);
    m_link.regObsver(&m_stand);
  }
  ~ObserverInstead() {
    m_link.unregObsver(&m_stand);
    m_link.regObsver(&m_out);
  }

 private:
  CMapComm& m_link;
  obsver& m_out;
  obsver& m_stand;
};

}  // namespace

// A server that keeps sending: each receive step takes at most its share
// of bytes and returns with the rest still waiting, and the next steps
// read on from there, every frame told once.
TEST_F(LinkTest, AReceiveStepReturnsWhileTheServerKeepsSending) {
  const std::vector<uint8_t> ack = makeFrame(2, Body().u32(9).u32(10).u32(0).bytes);
  constexpr size_t kFrames = 160000;  // 4.3 MB
  StreamingPeer peer(ack, kFrames);
  CMapCommLimits limits;
  limits.receiveStepBytes = 16 * 1024;
  link.setLimits(limits);
  CountingObserver acks(2);
  // The fixture's observer would keep a record of every frame.
  const ObserverInstead instead(link, observer, acks);
  ASSERT_TRUE(link.connSvr(L"127.0.0.1", peer.port(), false));
  // Four steps' worth is waiting before the first step.
  ASSERT_TRUE(ombrix_test::WaitUntil([&] { return peer.written.load() >= 4 * 16 * 1024; },
                                     std::chrono::seconds(20)));
  link.exRecvX();
  const size_t afterOne = acks.count.load();
  EXPECT_GT(afterOne, 0u);
  EXPECT_LE(afterOne * ack.size(), size_t(limits.receiveStepBytes) + 1024);
  ASSERT_TRUE(pumpUntil(
      link, [&] { return acks.count.load() >= kFrames; }, std::chrono::seconds(120)));
  EXPECT_EQ(acks.count.load(), kFrames);
  link.disCon();
}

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

// A frame and its answer are matched by their connection's number: the
// answer comes with the number the frame's hold gave, and the next
// connection, which may have the last one's descriptor, bears a greater
// one. A hold whose connection went gives none.
TEST_F(LinkTest, AFrameAndItsAnswerBearTheNumberOfTheirConnection) {
  class Numbering : public RecordingObserver {
   public:
    explicit Numbering(CMapComm& l) : link(l) {}
    bool update(uint32_t value, int32_t type, void* record, uint16_t idFrom,
                uint16_t idTo) override {
      if (value != 0xFFFFFFFFu) answeredOn.push_back(link.receivedConnection());
      return RecordingObserver::update(value, type, record, idFrom, idTo);
    }
    CMapComm& link;
    std::vector<uint32_t> answeredOn;
  } numbering(link);
  startServer();
  link.unregObsver(&observer);
  link.regObsver(&numbering);
  std::vector<uint32_t> sentOn;
  for (size_t round = 1; round <= 2; ++round) {
    ASSERT_TRUE(connect());
    std::vector<uint8_t> login = loginFrame(link, "survey01", "field-pass");
    ASSERT_TRUE(link.lockSend(100));
    sentOn.push_back(link.heldConnection());
    EXPECT_TRUE(link.sendMemery(login.data(), int32_t(login.size())));
    link.unlockSend();
    ASSERT_TRUE(pumpUntil(link, [&] { return numbering.answeredOn.size() == round; }));
    link.disCon();
  }
  EXPECT_EQ(numbering.answeredOn, sentOn);
  EXPECT_GT(sentOn[0], 0u);
  EXPECT_GT(sentOn[1], sentOn[0]);
  ASSERT_TRUE(connect());
  ASSERT_TRUE(link.lockSend(100));
  link.disCon();
  EXPECT_EQ(link.heldConnection(), 0u);
  link.unlockSend();
  link.regObsver(&observer);
  link.unregObsver(&numbering);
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

// The user logs in again while a task's content is half received: the
// new connection's bytes are never read as the rest of the old one's frame,
// so the login answer on the new connection is reported.
TEST_F(LinkTest, ALoginAnswerAfterAReconnectMidFrameIsReported) {
  const std::vector<uint8_t> config = makeFrame(22, Body().u32(0).u32(7).bytes);
  const std::vector<uint8_t> content = makeFrame(7, std::vector<uint8_t>(5000, 0x41));
  // One write: the whole configuration, then the head and 300 bytes of the
  // content, which never comes whole.
  std::vector<uint8_t> bytes = config;
  bytes.insert(bytes.end(), content.begin(), content.begin() + 300);
  startServer({sendHexStep(bytes)});
  ASSERT_TRUE(connect());
  ASSERT_TRUE(pumpUntil(link, [&] { return !observer.notices().empty(); }));
  EXPECT_EQ(observer.notices()[0].type, 22);

  const DataServer second;
  ASSERT_TRUE(link.connSvr(L"127.0.0.1", second.port(), false));
  queueFrame(link, loginFrame(link, "survey01", "field-pass"));
  ASSERT_TRUE(pumpUntil(link, [&] { return observer.notices().back().type == 2; }));
  EXPECT_EQ(observer.notices().back().digest, "2|258,10,0");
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
    if (connected) {
      ASSERT_TRUE(connect());
    }
    queueFrame(link, submission);
    link.exSendX();
    link.exSendX();
    EXPECT_EQ(link.sendBuf.used, int32_t(submission.size()));
    if (!connected) {
      ASSERT_TRUE(connect());
    }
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
