// The correction session against casters on 127.0.0.1 (the stand-in of
// tools/ntripcaster and rtklib's str2str), writing to one end of a socat
// pseudo-terminal pair as the receiver's port; the test reads the other.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <string>
#include <vector>

#include "caster_request.h"
#include "free_port.h"
#include "hex_text.h"
#include "ntrip_fixture.h"
#include "pty_pair.h"
#include "win/window_messages.h"

namespace {

const std::string kTable =
    "STR;RTCM32;Shanghai;RTCM 3.2;1004(1);2;GPS;CORS;CHN;31.23;121.47;1;0;\r\n";
const std::string kUsers = R"({"rover":"pa:ss"})";

// Correction-like bytes: every byte value, CR LF and what looks like a
// chunk line among them.
std::string Bytes(std::size_t size, int seed) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 7 + seed) & 0xff);
  return bytes + "\r\n3\r\nabc";
}

std::string Hex(const std::string& bytes) { return ombrix_test::HexOf(bytes.data(), bytes.size()); }

// A session answered as version 1 ("ICY 200 OK") with `data`.
std::string IcySession(const std::string& data, const std::string& more = "") {
  return R"({"session":"v1","data_hex":")" + Hex(data) + "\"" + more + "}";
}

class CorrectionTest : public NtripTest {
 protected:
  ~CorrectionTest() override {
    ::unsetenv("OMBRIX_COM7");
    ::unsetenv("OMBRIX_COM8");
  }

  static CasterSettings SessionAt(std::uint16_t port, const std::string& mount = "RTCM32",
                                  const std::string& user = "rover",
                                  const std::string& password = "pa:ss") {
    CasterSettings settings = CasterAt("127.0.0.1", port);
    mount.copy(settings.mountPoint, sizeof settings.mountPoint - 1);
    user.copy(settings.user, sizeof settings.user - 1);
    password.copy(settings.password, sizeof settings.password - 1);
    return settings;
  }

  // Gives the session the pseudo-terminal as its port and starts it.
  void Start(CasterSession& session, const CasterSettings& settings) {
    session.SetSettings(settings);
    const int port = ::open(m_pty.portPath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(port, 0);
    session.SetDiffHandle(port);
    ASSERT_EQ(session.StartCorrections(m_window.GetSafeHwnd()), 1);
  }

  std::vector<UINT> Messages() const {
    std::vector<UINT> messages;
    for (const ReportWindow::Report& report : m_window.reports) messages.push_back(report.message);
    return messages;
  }

  bool AwaitMessages(std::size_t count,
                     std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return RunUntil([&] { return m_window.reports.size() >= count; }, limit);
  }

  bool AwaitPort(std::size_t size) {
    return RunUntil([&] { return m_pty.received().size() >= size; });
  }

  ReportWindow m_window;
  PtyPair m_pty;
};

}  // namespace

// The request goes out byte for byte, with credentials and a mount point
// of 63 bytes each, which the caster matches; the board's start-up
// commands reach the port before the corrections.
TEST_F(CorrectionTest, RequestCredentialsAndBoardCommands) {
  const std::string mount(63, 'M'), user(63, 'u'), password = std::string(62, 'p') + ":";
  const std::string data = Bytes(40, 1);
  const CasterTool caster("STR;" + mount + ";x;\r\n",
                          std::vector<std::string>(4, IcySession(data, R"(,"one_write":true)")),
                          R"({")" + user + R"(":")" + password + R"("})");
  struct Case {
    int boardType;
    std::string commands;
  };
  const Case cases[] = {
      {0, "interfacemode auto auto on\r\n"},
      {1, "$JDIFF,EXCLUDE,SBAS,EDIF\r\n$JDIFF\r\n"},
      {2, "interfacemode auto novatel on\r\n"},
      {3, ""},
  };
  std::string expected;
  CasterSession session;
  for (const Case& c : cases) {
    CasterSettings settings = SessionAt(caster.port(), mount, user, password);
    settings.boardType = c.boardType;
    const std::size_t before = m_window.reports.size();
    Start(session, settings);
    expected += c.commands + data;
    ASSERT_TRUE(AwaitPort(expected.size())) << c.boardType;
    ASSERT_TRUE(AwaitMessages(before + 1)) << c.boardType;
    EXPECT_EQ(m_window.reports.back().message, NTRIP_MSG_CONNECTED);
    session.StopSession();
  }
  EXPECT_EQ(m_pty.received(), expected);

  const std::string request = "GET /" + mount +
                              " HTTP/1.1\r\nHost: 127.0.0.1\r\nNtrip-Version: Ntrip/2.0\r\n"
                              "User-Agent: NTRIP NtripClientPOSIX/$Revision: 1.50 $\r\n"
                              "Connection: close\r\nAuthorization: matched\r\n\r\n";
  const std::vector<std::string> requests = caster.events("request");
  ASSERT_EQ(requests.size(), 4u);
  for (const std::string& line : requests) {
    EXPECT_EQ(ombrix_test::JsonField(line, "hex"), Hex(request));
    EXPECT_EQ(ombrix_test::JsonField(line, "auth"), "matched");
  }
}

// Status and data in one write, and a chunked version 2 answer in chunks
// that do not follow the data's pieces: the port gets exactly the data
// bytes, and the count equals them.
TEST_F(CorrectionTest, OnlyTheDataReachesThePort) {
  struct Case {
    const char* name;
    std::string step;
  };
  const std::string data = Bytes(3000, 2);
  const Case cases[] = {
      {"icy, one write", IcySession(data, R"(,"one_write":true,"repeat":3,"interval_ms":50)")},
      {"chunked", R"({"data_hex":")" + Hex(data) + R"(","chunk":777,"repeat":3,"interval_ms":50})"},
  };
  std::size_t total = 0;
  for (const Case& c : cases) {
    const CasterTool caster(kTable, {c.step}, kUsers);
    CasterSession session;
    Start(session, SessionAt(caster.port()));
    total += 3 * data.size();
    ASSERT_TRUE(AwaitPort(total)) << c.name << " " << m_pty.received().size();
    EXPECT_EQ(m_pty.received().substr(total - 3 * data.size()), data + data + data) << c.name;
    EXPECT_EQ(session.ReceivedBytes(), static_cast<int>(3 * data.size())) << c.name;
    EXPECT_EQ(session.StatusText(), L"Connect Server Successfully!") << c.name;
  }
  EXPECT_EQ(Messages(), (std::vector<UINT>{NTRIP_MSG_CONNECTED, NTRIP_MSG_CONNECTED}));
}

// Answers that refuse the session, or that end or break before it starts,
// end it with their status and 1426; nothing reaches the port, and the log
// never holds the password or the credentials.
TEST_F(CorrectionTest, RefusedOrBrokenAnswersEndTheSession) {
  ::setenv("OMBRIX_NTRIP_SILENCE_MS", "300", 1);
  struct Case {
    const char* name;
    std::string step;
    std::string password;
    int connectStatus;
    const wchar_t* status;
  };
  const std::string badChunk =
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n" + Bytes(10, 3) + "\r\n";
  const Case cases[] = {
      {"bad password", R"({"reply_hex":")" + Hex("ERROR - Bad Password\r\n") + "\"}", "pa:ss",
       kConnectBadPassword, L"ERROR - Bad Password!"},
      {"wrong password", "{}", "pa:sS", kConnectUnauthorized, L"Unauthorized!"},
      {"random bytes", R"({"reply_hex":")" + Hex(Bytes(300, 4)) + "\"}", "pa:ss",
       kConnectOtherReply, L"Don't Receive ICY 200 OK"},
      {"malformed chunk", R"({"reply_hex":")" + Hex(badChunk) + "\"}", "pa:ss",
       kConnectReceiveError, L"ERROR - Socket Error!"},
      {"closed after 2 bytes", R"({"session":"v1","close_after":2})", "pa:ss", kConnectReceiveError,
       L"ERROR - Socket Error!"},
      {"silent", R"({"silence":true})", "pa:ss", kConnectReceiveError, L"ERROR - Socket Error!"},
  };
  CasterSession session;
  for (const Case& c : cases) {
    const CasterTool caster(kTable, {c.step}, kUsers);
    const std::size_t before = m_window.reports.size();
    Start(session, SessionAt(caster.port(), "RTCM32", "rover", c.password));
    ASSERT_TRUE(AwaitMessages(before + 1)) << c.name;
    EXPECT_EQ(m_window.reports.back().message, NTRIP_MSG_STOPPED) << c.name;
    EXPECT_EQ(session.ConnectStatus(), c.connectStatus) << c.name;
    EXPECT_EQ(session.StatusText(), c.status) << c.name;
    EXPECT_EQ(session.Running(), 0) << c.name;
    EXPECT_EQ(session.ReceivedBytes(), 0) << c.name;
  }
  EXPECT_EQ(m_window.reports.size(), std::size(cases));
  EXPECT_TRUE(m_pty.received().empty());
  const std::string log = LogText();
  for (const char* line : {"]  ERROR - Bad Password\r\n", "]  Quorvi Connect unsuccessfully!\r\n",
                           "]  ERROR - Bad Password:\r\n", "]  Unauthorized.\r\n"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line;
  }
  for (const std::string& secret :
       {std::string("pa:s"), EncodeCredentials("rover", "pa:ss"), std::string("Authorization")}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

// A caster that drops the session: 1428, a new connection, and the bytes
// of both connections at the port in order. The new connection's bytes
// come with its status line, in the piece that brings the line, so the
// status stays until the next bytes.
TEST_F(CorrectionTest, ADroppedSessionReconnectsAndKeepsTheOrder) {
  const std::string first = Bytes(500, 5), second = Bytes(200, 6);
  const CasterTool caster(
      kTable, {IcySession(first, R"(,"close":true)"), IcySession(second, R"(,"one_write":true)")},
      kUsers);
  CasterSession session;
  Start(session, SessionAt(caster.port()));
  bool reconnected = false;
  // The messages are posted: the last bytes may reach the port before the
  // window has both.
  ASSERT_TRUE(RunUntil([&] {
    reconnected = reconnected || session.StatusText() == L"ReConnect Server Successfully!";
    return m_pty.received().size() >= first.size() + second.size() && m_window.reports.size() >= 2;
  }));
  EXPECT_EQ(m_pty.received(), first + second);
  EXPECT_EQ(session.ReceivedBytes(), static_cast<int>(first.size() + second.size()));
  EXPECT_EQ(Messages(), (std::vector<UINT>{NTRIP_MSG_CONNECTED, NTRIP_MSG_RECONNECTING}));
  EXPECT_TRUE(reconnected || session.StatusText() == L"ReConnect Server Successfully!");
  const std::string log = LogText();
  for (const char* line : {"]  Start NtripReceiver.\r\n", "]  Quorvi Connect Successfully.\r\n",
                           "]  Error code: 0\r\n", "]  Reconnect: 1\r\n"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(session.Running(), 1);
}

// Each connection falls silent after its data: after 1000 ms of silence
// the session reconnects, three times, and the fourth silence ends it.
TEST_F(CorrectionTest, FourSilencesEndTheSession) {
  std::vector<std::string> steps, data;
  for (int i = 0; i < 4; ++i) {
    data.push_back(Bytes(100, 10 + i));
    steps.push_back(IcySession(data.back()));
  }
  const CasterTool caster(kTable, steps, kUsers);
  CasterSession session;
  Start(session, SessionAt(caster.port()));
  ASSERT_TRUE(AwaitMessages(5));
  EXPECT_EQ(Messages(),
            (std::vector<UINT>{NTRIP_MSG_CONNECTED, NTRIP_MSG_RECONNECTING, NTRIP_MSG_RECONNECTING,
                               NTRIP_MSG_RECONNECTING, NTRIP_MSG_STOPPED}));
  EXPECT_EQ(session.Running(), 0);
  ASSERT_TRUE(AwaitPort(4 * data[0].size()));
  EXPECT_EQ(m_pty.received(), data[0] + data[1] + data[2] + data[3]);
  EXPECT_EQ(caster.events("request").size(), 4u);
}

// While data flows, a GGA report goes out every 5 x interval turns (plus
// the one at the acceptance); each is a sentence pynmea2 takes, with the
// position last set, also when it is set during the session.
TEST_F(CorrectionTest, GgaReportsFollowTheIntervalAndParse) {
  const CasterTool caster(
      kTable, {R"({"session":"v1","data_hex":"d3","repeat":60,"interval_ms":100})"}, kUsers);
  CasterSession session;
  session.SetLocalCoordinate(-33.25, -121.5, 10);
  CasterSettings settings = SessionAt(caster.port());
  settings.ggaInterval = 1;
  Start(session, settings);
  ASSERT_TRUE(RunUntil([&] { return caster.events("gga").size() >= 2; }));
  session.SetLocalCoordinate(39.99999999, 116.5, 10);
  ASSERT_TRUE(AwaitPort(60));
  session.StopSession();
  const std::vector<std::string> reports = caster.events("gga");
  // About 25 turns of 200 ms or more while 60 pieces come every 100 ms: a
  // report every turn, or one only at the acceptance, falls outside.
  EXPECT_GE(reports.size(), 4u);
  EXPECT_LE(reports.size(), 12u);
  std::string sentences;
  for (const std::string& line : reports) sentences += ombrix_test::JsonField(line, "text") + "\n";
  const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
      {"/usr/bin/python3", "-c",
       "import sys, pynmea2\n"
       "for line in sys.stdin.read().splitlines():\n"
       "    m = pynmea2.parse(line, check=True)\n"
       "    print('%.6f %.6f %s %s' % (m.latitude, m.longitude, m.gps_qual, m.num_sats))\n"},
      sentences);
  ASSERT_EQ(run.status, 0) << run.errors << sentences;
  // The reports before the change, then those after it.
  const std::string before = "-33.250000 -121.500000 1 09\n", after = "40.000000 116.500000 1 09\n";
  std::size_t unchanged = 0;
  while (run.output.compare(unchanged * before.size(), before.size(), before) == 0) ++unchanged;
  EXPECT_GE(unchanged, 2u);
  EXPECT_LT(unchanged, reports.size());
  std::string expected;
  for (std::size_t i = 0; i < reports.size(); ++i) expected += i < unchanged ? before : after;
  EXPECT_EQ(run.output, expected) << sentences;
}

// rtklib's caster answers "ICY 200 OK": after 1427 every byte fed to its
// input reaches the port in order; a wrong password gives "Unauthorized!"
// and 1426.
TEST_F(CorrectionTest, RtklibsCasterStreamsToThePort) {
  const std::uint16_t port = ombrix_test::FreePort();
  const Str2Str caster(port);
  ASSERT_TRUE(RunUntil([&] { return CanConnect(port); }));
  CasterSession session;
  Start(session, SessionAt(port, "MOUNT", "user", "wrong"));
  ASSERT_TRUE(AwaitMessages(1));
  EXPECT_EQ(Messages(), std::vector<UINT>{NTRIP_MSG_STOPPED});
  EXPECT_EQ(session.StatusText(), L"Unauthorized!");

  Start(session, SessionAt(port, "MOUNT", "user", "pass"));
  ASSERT_TRUE(AwaitMessages(2));
  EXPECT_EQ(m_window.reports.back().message, NTRIP_MSG_CONNECTED);
  const int feeder = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(caster.inputPort());
  ASSERT_EQ(::connect(feeder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  std::string fed;
  for (int i = 0; i < 8; ++i) {
    const std::string piece = Bytes(300, 20 + i);
    ASSERT_EQ(::send(feeder, piece.data(), piece.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(piece.size()));
    fed += piece;
    RunUntil([] { return false; }, std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(AwaitPort(fed.size())) << m_pty.received().size();
  EXPECT_EQ(m_pty.received(), fed);
  EXPECT_EQ(session.ReceivedBytes(), static_cast<int>(fed.size()));
  ::close(feeder);
}

// A stop while data flows, while the port is full (nobody reads its far
// end), and while a silent caster is awaited, returns at once, posts
// nothing and leaves the session idle with "User Stop".
TEST_F(CorrectionTest, StopEndsTheSessionAtOnceAndSilently) {
  ::setenv("OMBRIX_NTRIP_SILENCE_MS", "60000", 1);
  struct Case {
    const char* name;
    std::string step;
    std::size_t messages;
    std::chrono::milliseconds settle;  // for the port to fill
  };
  const Case cases[] = {
      {"flowing", IcySession("xyz", R"(,"repeat":200,"interval_ms":50)"), 1, {}},
      {"port full", IcySession(Bytes(50000, 7), R"(,"repeat":20,"interval_ms":10)"), 1,
       std::chrono::milliseconds(1500)},
      {"silent", R"({"silence":true})", 0, {}},
  };
  for (const Case& c : cases) {
    const CasterTool caster(kTable, {c.step}, kUsers);
    CasterSession session;
    const std::size_t before = m_window.reports.size();
    Start(session, SessionAt(caster.port()));
    ASSERT_TRUE(RunUntil([&] {
      return !caster.events("request").empty() && m_window.reports.size() == before + c.messages &&
             (c.messages == 0 || session.ReceivedBytes() > 0);
    })) << c.name;
    RunUntil([] { return false; }, c.settle);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(session.StopSession(), 1);
    // Far below the caster's silence, on however busy a machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << c.name;
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_window.reports.size(), before + c.messages) << c.name;
    EXPECT_EQ(session.Running(), 0);
    EXPECT_EQ(session.StatusText(), L"User Stop");
    EXPECT_EQ(session.ReceivedBytes(), 0);
    ASSERT_TRUE(RunUntil([&] { return !caster.events("close").empty(); })) << c.name;
  }
}

// A start while a session awaits a silent caster ends that session
// silently: one worker, one connection left, and only its reports.
TEST_F(CorrectionTest, AStartWhileRunningLeavesOneWorker) {
  ::setenv("OMBRIX_NTRIP_SILENCE_MS", "60000", 1);
  const std::string data = Bytes(64, 30);
  const CasterTool caster(kTable, {R"({"silence":true})", IcySession(data)}, kUsers);
  CasterSession session;
  Start(session, SessionAt(caster.port()));
  ASSERT_TRUE(RunUntil([&] { return !caster.events("request").empty(); }));
  Start(session, SessionAt(caster.port()));
  ASSERT_TRUE(AwaitPort(data.size()));
  ASSERT_TRUE(AwaitMessages(1));
  EXPECT_EQ(Messages(), std::vector<UINT>{NTRIP_MSG_CONNECTED});
  EXPECT_EQ(m_pty.received(), data);
  EXPECT_EQ(caster.events("request").size(), 2u);
  const std::vector<std::string> closed = caster.events("close");
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(ombrix_test::JsonField(closed[0], "conn"), "1");
  session.StopSession();
}

// OpenSerialPort takes COM<n> for this process alone, raw 8N1 at the baud
// given without flow control, and the board's commands go there; a second
// opening, a missing device and a baud the line cannot take are refused.
// SetDiffHandle(-1) gives the port up: nothing more is written.
TEST_F(CorrectionTest, TheSessionOpensThePortItself) {
  ::setenv("OMBRIX_COM7", m_pty.portPath().c_str(), 1);
  ::setenv("OMBRIX_COM8", (m_config.path() + "/missing").c_str(), 1);
  CasterSession session, other;
  EXPECT_EQ(session.OpenSerialPort(8, 115200), 0);
  EXPECT_EQ(session.OpenSerialPort(7, 12345), 0);
  ASSERT_EQ(session.OpenSerialPort(7, 38400), 1);
  EXPECT_EQ(other.OpenSerialPort(7, 38400), 0);

  const ombrix_test::ClosedPort closed;
  CasterSettings settings = CasterAt("127.0.0.1", closed.port());
  settings.boardType = 1;
  session.SetSettings(settings);
  ASSERT_EQ(session.StartCorrections(m_window.GetSafeHwnd()), 1);
  const std::string commands = "$JDIFF,EXCLUDE,SBAS,EDIF\r\n$JDIFF\r\n";
  ASSERT_TRUE(AwaitPort(commands.size()));
  ASSERT_TRUE(AwaitMessages(1));
  EXPECT_EQ(m_window.reports.back().message, NTRIP_MSG_STOPPED);
  EXPECT_EQ(session.ConnectStatus(), kConnectFailed);

  session.SetDiffHandle(-1);
  ASSERT_EQ(session.StartCorrections(m_window.GetSafeHwnd()), 1);
  ASSERT_TRUE(AwaitMessages(2));
  EXPECT_EQ(m_pty.received(), commands);
  // Given up, the port is free for the other session.
  EXPECT_EQ(other.OpenSerialPort(7, 38400), 1);

  // Root passes the exclusive flag; the lock alone keeps our own out.
  const int fd = ::open(m_pty.portPath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) GTEST_SKIP() << "only root can look at a port held exclusively";
  termios t{};
  ASSERT_EQ(::tcgetattr(fd, &t), 0);
  ::close(fd);
  EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B38400));
  EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INPCK), 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_cc[VTIME], 1);
}
