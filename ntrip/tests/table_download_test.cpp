// Downloading the source table from real casters on 127.0.0.1: rtklib's
// str2str and the stand-in of tools/ntripcaster.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "answer_in_child.h"
#include "free_port.h"
#include "hex_text.h"
#include "ntrip_fixture.h"
#include "win/window_messages.h"

namespace {

const std::string kRequest =
    "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nNtrip-Version: Ntrip/2.0\r\n"
    "User-Agent: NTRIP NtripClientPOSIX/$Revision: 1.50 $\r\nConnection: close\r\n\r\n";
const std::string kTable =
    "STR;MOUNT;\r\n"
    "STR;RTCM32;Shanghai;RTCM 3.2;1004(1);2;GPS;CORS;CHN;31.23;121.47;1;0;none;\r\n"
    "CAS;127.0.0.1;2101;stand-in;none;0;CHN;31.2;121.5;\r\n";

// Sends `request` to the port and reads the answer to its end.
std::string Exchange(std::uint16_t port, const std::string& request) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  std::string answer;
  if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::send(s, request.data(), request.size(), MSG_NOSIGNAL) ==
          static_cast<ssize_t>(request.size())) {
    char piece[512];
    for (ssize_t n; (n = ::recv(s, piece, sizeof piece, 0)) > 0;) answer.append(piece, n);
  }
  ::close(s);
  return answer;
}

class TableDownloadTest : public NtripTest {
 protected:
  // Starts a download from the caster at `port` and runs this thread's
  // events until the session is idle again with its report delivered.
  void Download(CasterSession& session, std::uint16_t port) {
    session.SetSettings(CasterAt("127.0.0.1", port));
    const std::size_t before = m_window.reports.size();
    ASSERT_EQ(session.StartSourceTableUpdate(m_window.GetSafeHwnd()), 1);
    ASSERT_TRUE(RunUntil([&] { return m_window.reports.size() > before; }));
    EXPECT_EQ(session.Running(), 0);
  }

  std::vector<std::string> Mounts(const CasterSession& session) {
    int count = 0;
    const SourceTableEntries entries = session.Entries(count);
    std::vector<std::string> mounts;
    for (int i = 0; i < count; ++i) mounts.emplace_back(entries[i].mountPoint);
    return mounts;
  }

  ReportWindow m_window;
};

}  // namespace

// rtklib's caster: the table arrives, 1424 reaches the window on its own
// thread, the mount point is listed, and "SourceTable.dat" holds the
// answer as it came.
TEST_F(TableDownloadTest, TableOfRtklibsCasterReachesTheWindow) {
  const std::uint16_t port = ombrix_test::FreePort();
  const Str2Str caster(port);
  ASSERT_TRUE(RunUntil([&] { return CanConnect(port); }));
  CasterSession session;
  Download(session, port);
  ASSERT_EQ(m_window.reports.size(), 1u);
  EXPECT_EQ(m_window.reports[0].message, NTRIP_MSG_TABLE_OK);
  EXPECT_TRUE(m_window.reports[0].onOwnThread);
  EXPECT_EQ(Mounts(session), std::vector<std::string>{"MOUNT"});
  const std::string saved = ProgramFile("SourceTable.dat");
  EXPECT_EQ(saved, session.RawTable());
  EXPECT_EQ(saved.rfind("SOURCETABLE 200 OK\r\n", 0), 0u) << saved;
  EXPECT_NE(saved.find("\r\n\r\nSTR;MOUNT;\r\nENDSOURCETABLE\r\n"), std::string::npos) << saved;
  EXPECT_EQ(session.StatusText(), L"Update SourceTable Successfully.");
  const std::string log = LogText();
  EXPECT_NE(log.find("]  Start Update SourceTable.\r\n"), std::string::npos);
  EXPECT_NE(log.find("]  Finish Update. " + std::to_string(saved.size()) + " byte.\r\n"),
            std::string::npos);
}

// The stand-in serves one table as version 1, with a Content-Length and
// chunked: parsed alike; a version 2 table is saved without its header and
// chunk lines. The request is logged byte for byte.
TEST_F(TableDownloadTest, OneTableServedThreeWaysParsesAlike) {
  const CasterTool caster(
      kTable, {R"({"table":"v1"})", R"({"table":"length"})", R"({"table":"chunked","chunk":7})"});
  CasterSession session;
  const std::vector<std::string> mounts{"MOUNT", "RTCM32"};
  std::vector<std::string> saved;
  for (int i = 0; i < 3; ++i) {
    Download(session, caster.port());
    EXPECT_EQ(m_window.reports.back().message, NTRIP_MSG_TABLE_OK) << i;
    EXPECT_EQ(Mounts(session), mounts) << i;
    int count = 0;
    const SourceTableEntries entries = session.Entries(count);
    EXPECT_STREQ(entries[1].identifier, "Shanghai") << i;
    EXPECT_DOUBLE_EQ(entries[1].longitude, 121.47) << i;
    saved.push_back(ProgramFile("SourceTable.dat"));
  }
  EXPECT_EQ(saved[0].rfind("SOURCETABLE 200 OK\r\n", 0), 0u);
  EXPECT_EQ(saved[1], kTable + "ENDSOURCETABLE\r\n");
  EXPECT_EQ(saved[2], saved[1]);

  const std::vector<std::string> requests = caster.events("request");
  ASSERT_EQ(requests.size(), 3u);
  for (const std::string& line : requests) {
    EXPECT_EQ(ombrix_test::JsonField(line, "hex"),
              ombrix_test::HexOf(kRequest.data(), kRequest.size()));
    EXPECT_EQ(ombrix_test::JsonField(line, "agent").rfind("NTRIP ", 0), 0u);
  }
}

// The stand-in's User-Agent check is live: a request without one is
// refused and logged as such.
TEST_F(TableDownloadTest, TheStandInRefusesARequestWithoutAnNtripAgent) {
  const CasterTool caster(kTable);
  for (const std::string& agent : {std::string(), std::string("User-Agent: curl/7.88\r\n")}) {
    const std::string answer =
        Exchange(caster.port(), "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n" + agent + "\r\n");
    EXPECT_EQ(answer.rfind("HTTP/1.1 400 ", 0), 0u) << answer;
  }
  EXPECT_EQ(caster.events("refused").size(), 2u);
  EXPECT_EQ(Exchange(caster.port(), kRequest).rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  EXPECT_EQ(caster.events("refused").size(), 2u);
}

// A caster that accepts and then says nothing fails the download after the
// silence time-out; one that cannot be reached fails it at once; so does a
// malformed chunked table. Each reports 1425 and leaves the table as it was.
TEST_F(TableDownloadTest, SilentUnreachableOrMalformedCastersFail) {
  ::setenv("OMBRIX_NTRIP_SILENCE_MS", "300", 1);
  const CasterTool caster(
      kTable,
      {R"({"table":"length"})", R"({"silence":true})",
       R"({"reply_hex":"485454502f312e3120323030204f4b0d0a5472616e736665722d456e636f64696e673a206368756e6b65640d0a0d0a7a7a0d0a"})"});
  CasterSession session;
  Download(session, caster.port());
  ASSERT_EQ(Mounts(session).size(), 2u);

  const ombrix_test::ClosedPort closed;
  struct Case {
    std::uint16_t port;
    int connectStatus;
    const char* logLine;
  };
  for (const Case& c :
       {Case{caster.port(), 0, "]  Recv SourceTable Err: 110\r\n"},
        Case{caster.port(), 0, "]  Recv SourceTable Err: 71\r\n"},
        Case{closed.port(), 2, "]  SOCKET Connect Err: 111\n Update SourceTable failed!\r\n"}}) {
    Download(session, c.port);
    EXPECT_EQ(m_window.reports.back().message, NTRIP_MSG_TABLE_FAILED) << c.logLine;
    EXPECT_EQ(session.ConnectStatus(), c.connectStatus) << c.logLine;
    EXPECT_EQ(session.StatusText(), L"Update SourceTable Failed.");
    EXPECT_NE(LogText().find(c.logLine), std::string::npos) << c.logLine;
    EXPECT_EQ(Mounts(session).size(), 2u);
  }
}

// Answers that arrive whole but are no source table (noise, NULs, an error
// text closed by the caster) fail the download and keep the table, saved
// file included; one with the end marker alone is a table, empty.
TEST_F(TableDownloadTest, AnAnswerThatIsNoSourceTableKeepsTheOldOne) {
  std::string noise(300000, '\0');
  std::uint32_t state = 2463534242u;
  for (char& c : noise) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    c = static_cast<char>(state);
  }
  const std::string nuls(300000, '\0');
  const std::string error = "ERROR - Bad Password\r\n";
  const std::string emptyTable = "SOURCETABLE 200 OK\r\n\r\nENDSOURCETABLE\r\n";
  const auto reply = [](const std::string& bytes) {
    return R"({"reply_hex":")" + ombrix_test::HexOf(bytes.data(), bytes.size()) + R"("})";
  };
  const CasterTool caster(kTable, {R"({"table":"length"})", reply(noise), reply(nuls), reply(error),
                                   reply(emptyTable)});
  CasterSession session;
  Download(session, caster.port());
  ASSERT_EQ(Mounts(session).size(), 2u);
  const std::string saved = ProgramFile("SourceTable.dat");
  for (const char* name : {"noise", "NULs", "error text"}) {
    Download(session, caster.port());
    EXPECT_EQ(m_window.reports.back().message, NTRIP_MSG_TABLE_FAILED) << name;
    EXPECT_EQ(session.StatusText(), L"Update SourceTable Failed.") << name;
    EXPECT_EQ(Mounts(session).size(), 2u) << name;
    EXPECT_EQ(ProgramFile("SourceTable.dat"), saved) << name;
  }
  Download(session, caster.port());
  EXPECT_EQ(m_window.reports.back().message, NTRIP_MSG_TABLE_OK);
  EXPECT_TRUE(Mounts(session).empty());
  EXPECT_EQ(ProgramFile("SourceTable.dat"), emptyTable);
}

// Hostile casters that announce a table longer than any (a Content-Length
// of 1e20, a chunk of 2^60 - 1 bytes) and close after a few STR lines: the
// table did not arrive whole, so the download fails, the log says so and
// not that it finished, and the stored table stays byte for byte.
TEST_F(TableDownloadTest, ATableCutShortOfItsAnnouncedEndKeepsTheStoredOne) {
  const std::string head = "HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\n";
  const std::string cut =
      "STR;CUT1;Nowhere;RTCM 3.2;1004(1);2;GPS;X;CHN;1;2;1;0;none;\r\nSTR;CUT2;\r\n";
  const auto reply = [](const std::string& bytes) {
    return R"({"reply_hex":")" + ombrix_test::HexOf(bytes.data(), bytes.size()) + R"("})";
  };
  const CasterTool caster(
      kTable,
      {R"({"table":"length"})", reply(head + "Content-Length: 100000000000000000000\r\n\r\n" + cut),
       reply(head + "Transfer-Encoding: chunked\r\n\r\nfffffffffffffff\r\n" + cut)});
  CasterSession session;
  Download(session, caster.port());
  const std::vector<std::string> mounts{"MOUNT", "RTCM32"};
  ASSERT_EQ(Mounts(session), mounts);
  const std::string saved = ProgramFile("SourceTable.dat");
  for (const char* name : {"Content-Length of 1e20", "chunk of 2^60 - 1 bytes"}) {
    const std::size_t logged = LogText().size();
    Download(session, caster.port());
    EXPECT_EQ(m_window.reports.back().message, NTRIP_MSG_TABLE_FAILED) << name;
    EXPECT_EQ(session.StatusText(), L"Update SourceTable Failed.") << name;
    EXPECT_EQ(Mounts(session), mounts) << name;
    EXPECT_EQ(ProgramFile("SourceTable.dat"), saved) << name;
    const std::string log = LogText().substr(logged);
    EXPECT_NE(log.find("]  Recv SourceTable Err: 71\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Finish Update."), std::string::npos) << log;
  }
}

// A stop during a download ends it at once, long before the caster's
// silence would, and nothing is posted.
TEST_F(TableDownloadTest, StopDuringADownloadEndsItWithoutAReport) {
  ::setenv("OMBRIX_NTRIP_SILENCE_MS", "60000", 1);
  const CasterTool caster(kTable, {R"({"silence":true})"});
  CasterSession session;
  session.SetSettings(CasterAt("127.0.0.1", caster.port()));
  ASSERT_EQ(session.StartSourceTableUpdate(m_window.GetSafeHwnd()), 1);
  EXPECT_EQ(session.Running(), 1);
  ASSERT_TRUE(RunUntil([&] { return !caster.events("request").empty(); }));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(session.StopSession(), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(m_window.reports.empty());
  EXPECT_EQ(session.Running(), 0);
  EXPECT_EQ(session.StatusText(), L"User Stop");
  ASSERT_TRUE(RunUntil([&] { return !caster.events("close").empty(); }));
}

// A pipe or a folder in the saved table's place is no saved table: the
// session starts empty and says so, and nothing waits on the pipe.
TEST_F(TableDownloadTest, APipeOrAFolderIsNoSavedTable) {
  const std::string saved = m_program.join("SourceTable.dat");
  ASSERT_EQ(mkfifo(saved.c_str(), 0600), 0);
  for (const bool pipe : {true, false}) {
    if (!pipe) {
      std::filesystem::remove(saved);
      std::filesystem::create_directory(saved);
    }
    const std::optional<int> mounts = ombrix_test::AnswerInChild([&] {
      CasterSession session;
      return int(Mounts(session).size()) + int(session.RawTable().size());
    });
    EXPECT_EQ(mounts, 0) << pipe;
  }
  const std::string log = LogText();
  const std::string told = "]  Not Find SourceTable File!\r\n";
  ASSERT_NE(log.find(told), std::string::npos);
  EXPECT_NE(log.find(told, log.find(told) + 1), std::string::npos);
}

// A table over 6144 bytes is kept, saved and read back up to that size;
// a missing saved table leaves the session empty and says so in the log.
TEST_F(TableDownloadTest, TablesAreKeptUpTo6144Bytes) {
  {
    CasterSession empty;
    EXPECT_TRUE(Mounts(empty).empty());
    EXPECT_NE(LogText().find("]  Not Find SourceTable File!\r\n"), std::string::npos);
  }
  std::string big;
  for (int i = 0; big.size() < 8000; ++i) big += "STR;M" + std::to_string(i) + ";\r\n";
  const CasterTool caster(big, {R"({"table":"chunked","chunk":1000})"});
  CasterSession session;
  Download(session, caster.port());
  EXPECT_EQ(m_window.reports.back().message, NTRIP_MSG_TABLE_OK);
  EXPECT_EQ(session.RawTable(), big.substr(0, kRawSourceTableSize));
  EXPECT_EQ(ProgramFile("SourceTable.dat"), big.substr(0, kRawSourceTableSize));
  const std::vector<std::string> mounts = Mounts(session);

  std::ofstream(m_program.join("SourceTable.dat"), std::ios::binary) << big;
  CasterSession reloaded;
  EXPECT_EQ(reloaded.RawTable(), big.substr(0, kRawSourceTableSize));
  EXPECT_EQ(Mounts(reloaded), mounts);
}

// One worker at a time: a start while a download waits on a silent caster
// ends that download silently, and only the new one reports.
TEST_F(TableDownloadTest, AStartDuringADownloadReplacesIt) {
  ::setenv("OMBRIX_NTRIP_SILENCE_MS", "60000", 1);
  const CasterTool caster(kTable, {R"({"silence":true})", R"({"table":"length"})"});
  CasterSession session;
  session.SetSettings(CasterAt("127.0.0.1", caster.port()));
  ASSERT_EQ(session.StartSourceTableUpdate(m_window.GetSafeHwnd()), 1);
  ASSERT_TRUE(RunUntil([&] { return !caster.events("request").empty(); }));
  Download(session, caster.port());
  ASSERT_EQ(m_window.reports.size(), 1u);
  EXPECT_EQ(m_window.reports[0].message, NTRIP_MSG_TABLE_OK);
  EXPECT_EQ(Mounts(session), (std::vector<std::string>{"MOUNT", "RTCM32"}));
  EXPECT_EQ(caster.events("request").size(), 2u);
}
