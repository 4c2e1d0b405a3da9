// The frame's upload queue against the data-server simulator: what the
// server's acknowledgements delete, and records that outlive a program
// killed again and again, mid-frame among the moments. The program killed
// is this test program, started again to run only the child below.

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "geo_datetime.h"
#include "self_child.h"
#include "upload/server_requests.h"
#include "upload_project.h"

namespace program_test {
namespace {

constexpr std::uint16_t kLoginType = 1;
// The child's life when nobody kills it: far more than any run needs.
constexpr int kChildLifeMs = 120000;
const char* const kChildPortVariable = "UPLOAD_CHILD_SERVER_PORT";
// The parent's program folder: the child's test main makes one of its own.
const char* const kChildFolderVariable = "UPLOAD_CHILD_PROGRAM_DIR";

std::size_t CountLines(const std::vector<std::string>& lines,
                       const std::vector<std::pair<const char*, std::string>>& fields) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
    return std::all_of(fields.begin(), fields.end(), [&](const auto& field) {
      return ombrix_test::JsonField(line, field.first) == field.second;
    });
  }));
}

class UploadAcks : public ServerTest {};

TEST_F(UploadAcks, ARecordLeavesTheBackupOnlyWhenTheServerStoredIt) {
  const std::uint32_t utcTime = 1700000000u - static_cast<std::uint32_t>(Geo_LocalTimeOffset());
  const struct {
    int result;
    const char* rowsLeft;
  } cases[] = {{30, "0"}, {31, "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    // Before the record's own, an acknowledgement of one never queued.
    DataServer server({SendStep(Confirm(13, 30, Gbk(kUploadLayer), 9999, 0, utcTime))}, {},
                      R"({"upload_result":)" + std::to_string(c.result) + "}");
    CMainFrame& frame = StartNetwork(server);
    const std::filesystem::path backup = OpenUploadProject(frame);
    ASSERT_FALSE(backup.empty());
    WriteUploadPhoto(backup, "p1.jpg", 5000);
    ASSERT_NE(QueueUploadFeature(frame, "p1.jpg", 0), 0u);
    CMapComm& link = frame.GetServerLink();
    ASSERT_TRUE(link.connSvr(L"127.0.0.1", server.port(), false));
    link.setLog(true);
    ASSERT_TRUE(PumpUntil(frame, [&] {
      return CountLines(server.logLines(), {{"dir", "out"}, {"type", "21"}}) == 1;
    }));
    // The answer to a login follows the acknowledgement on the connection:
    // once its terminal id is set, the acknowledgement was handled.
    SendLoginData(&link, kCommServerId, kLoginType, LoginRecord(L"survey01", L"field-pass"));
    ASSERT_TRUE(PumpUntil(frame, [&] { return link.getID() == 0x0102; }));
    EXPECT_EQ(BackupSql(backup, "select count(*) from BACKUP_GATHER"), c.rowsLeft);
    Stop();
    std::filesystem::remove_all(backup.parent_path());
  }
}

TEST_F(UploadAcks, RecordsQueuedWhileLoggedOutArriveOnceEachAfterTheLogin) {
  DataServer server({}, {}, R"({"upload_result":30})");
  CMainFrame& frame = StartNetwork(server);
  const std::filesystem::path backup = OpenUploadProject(frame);
  ASSERT_FALSE(backup.empty());
  std::multiset<std::uint32_t> queued;
  for (int n = 1; n <= 3; ++n) {
    const std::string name = "q" + std::to_string(n) + ".jpg";
    WriteUploadPhoto(backup, name, 3000u * n);
    queued.insert(QueueUploadFeature(frame, name, n));
  }
  ASSERT_EQ(queued.count(0), 0u);
  CMapComm& link = frame.GetServerLink();
  ASSERT_TRUE(link.connSvr(L"127.0.0.1", server.port(), false));
  SendLoginData(&link, kCommServerId, kLoginType, LoginRecord(L"survey01", L"field-pass"));
  // Every record confirmed: nothing is left that could go again.
  ASSERT_TRUE(PumpUntil(frame, [&] { return AllGatherRecordsConfirmed(frame, backup); }));
  EXPECT_EQ(ArrivedFeatureIds(server.logLines()), queued);
}

// Runs until it is killed: the program on the test's program folder, logged
// in to the server of the parent test and uploading P1's records, the
// server pump ticking fast.
TEST(UploadDurabilityChild, LogsInAndUploadsUntilKilled) {
  const char* port = std::getenv(kChildPortVariable);
  const char* folder = std::getenv(kChildFolderVariable);
  if (!port || !folder) GTEST_SKIP() << "started by UploadDurability only";
  CKel_MapperApp app;
  ASSERT_NE(StartUploadingChild(app, folder, std::atoi(port)), nullptr);
  QTest::qWait(kChildLifeMs);
}

class UploadDurability : public ServerTest {
 protected:
  // The feature ids of the rows; none while the database cannot be read
  // (the child writing it).
  static std::optional<std::set<std::uint32_t>> RowIds(const std::filesystem::path& backup) {
    const ombrix_test::ProgramRun run =
        ombrix_test::RunProgram({"sqlite3", backup.string(), "select geoid from BACKUP_GATHER"});
    if (run.status != 0 || !run.errors.empty()) return std::nullopt;
    std::set<std::uint32_t> ids;
    std::stringstream rows(run.output);
    for (std::string id; std::getline(rows, id);) ids.insert(std::uint32_t(std::stoul(id)));
    return ids;
  }
  static std::size_t WholeRecords(const DataServer& server) {
    const std::vector<std::string> lines = server.logLines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), IsWholeRecord));
  }
};

TEST_F(UploadDurability, RecordsOutliveKillsArriveWholeAndComeAgainOnlyWhileTheirRowStood) {
  constexpr int kRecords = 50;
  constexpr int kKills = 3;
  WriteWorkingMode(1);
  std::map<std::uint32_t, std::filesystem::path> photos;  // by feature id
  std::filesystem::path backup;
  {
    CMainFrame& frame = Start();
    backup = OpenUploadProject(frame);
    ASSERT_FALSE(backup.empty());
    for (int n = 1; n <= kRecords; ++n) {
      const std::string name = "p" + std::to_string(100 + n) + ".jpg";
      // One photo outgrows what the sockets hold: a kill while the server
      // waits in the middle of the frames finds the sender mid-frame.
      const std::filesystem::path photo =
          WriteUploadPhoto(backup, name, n == 1 ? (6u << 20) : 20000u + 3000u * n);
      const std::uint32_t id = QueueUploadFeature(frame, name, n);
      ASSERT_NE(id, 0u);
      photos[id] = photo;
    }
    Stop();
  }
  const std::filesystem::path received = Path("received");
  const std::filesystem::path go = Path("go");
  std::filesystem::create_directory(received);
  const DataServer server({}, {},
                          R"({"photo_dir":")" + received.string() +
                              R"(","stall":{"type":13,"bytes":4096,"until_file":")" + go.string() +
                              "\"}}");
  // What the children said, shown when the test fails.
  const ChildLog childLog{Path("child.log")};
  setenv(kChildPortVariable, std::to_string(server.port()).c_str(), 1);
  setenv(kChildFolderVariable, folder.path().c_str(), 1);
  // The child's engine binding loads the engine from the program folder
  // named to it at its start: this one.
  std::filesystem::create_symlink(std::filesystem::path(OMBRIX_BIN_DIR) / "libcarto_ce.so",
                                  Path("libcarto_ce.so"));
  setenv("OMBRIX_FRAME_TICK_MS", "20", 1);
  const unsigned seed = std::random_device{}();
  std::cout << "kill moments from seed " << seed << "\n";
  std::mt19937 random(seed);
  // Rows listed before each run (the first: all of them) and the last
  // connection that each run could have made.
  std::vector<std::set<std::uint32_t>> rowsBefore = {RowIds(backup).value()};
  std::vector<int> lastConnection;
  for (int run = 0; run <= kKills; ++run) {
    SCOPED_TRACE(run);
    const std::size_t records = WholeRecords(server);
    const pid_t child = StartSelfChild("UploadDurabilityChild.*", childLog.log);
    ASSERT_GT(child, 0);
    if (run == 0) {
      ASSERT_TRUE(server.waitLog(
          [](const auto& lines) {
            return CountLines(lines, {{"event", "stall"}}) == 1;
          },
          std::chrono::seconds(60)));
    } else if (run < kKills) {
      // Once some of the records still pending came whole, the later kills
      // keep a share of them: the server has the record and the program
      // may not yet have its acknowledgement.
      const std::size_t pending = rowsBefore.back().size();
      ASSERT_GT(pending, 0u) << "nothing left to kill the program amid";
      const std::size_t share = std::max<std::size_t>(1, pending / (kKills - run + 1));
      const std::size_t more = std::uniform_int_distribution<std::size_t>(1, share)(random);
      ASSERT_TRUE(server.waitLog(
          [&](const auto& lines) {
            return static_cast<std::size_t>(
                       std::count_if(lines.begin(), lines.end(), IsWholeRecord)) >= records + more;
          },
          std::chrono::seconds(60)));
    } else {
      EXPECT_TRUE(server.waitLog(
          [&](const auto&) {
            const auto rows = RowIds(backup);
            return rows && rows->empty();
          },
          std::chrono::seconds(90)));
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (run == 0) std::ofstream{go};
    // The server saw every connection go.
    ASSERT_TRUE(server.waitLog([](const auto& lines) {
      return CountLines(lines, {{"event", "close"}}) == CountLines(lines, {{"event", "connect"}});
    }));
    lastConnection.push_back(LastConnection(server.logLines()));
    const auto rows = RowIds(backup);
    ASSERT_TRUE(rows);
    rowsBefore.push_back(*rows);
  }
  EXPECT_TRUE(rowsBefore.back().empty());
  const std::vector<std::string> lines = server.logLines();
  // A whole frame of a record is sent again only while its row stood at
  // the kill before; in the end each arrived whole.
  std::set<std::uint32_t> arrived;
  std::map<std::string, std::size_t> wholeByConnection;
  for (const std::string& line : lines) {
    if (!IsWholeRecord(line)) continue;
    const std::string conn = ombrix_test::JsonField(line, "conn");
    ++wholeByConnection[conn];
    const auto id = std::uint32_t(std::stoul(ombrix_test::JsonField(line, "geoId")));
    const std::size_t run = static_cast<std::size_t>(
        std::lower_bound(lastConnection.begin(), lastConnection.end(), std::stoi(conn)) -
        lastConnection.begin());
    if (!arrived.insert(id).second) {
      EXPECT_EQ(rowsBefore.at(run).count(id), 1u) << "record " << id << " again in run " << run;
    }
  }
  std::set<std::uint32_t> all;
  for (const auto& [id, photo] : photos) all.insert(id);
  EXPECT_EQ(arrived, all);
  for (const auto& [id, photo] : photos)
    EXPECT_TRUE(
        ombrix_test::RunProgram({"cmp", photo.string(), (received / photo.filename()).string()})
            .status == 0)
        << photo;
  // Only whole frames were acknowledged, and a frame was cut by a kill.
  for (const auto& [conn, whole] : wholeByConnection)
    EXPECT_EQ(CountLines(lines, {{"conn", conn}, {"dir", "out"}, {"type", "21"}}), whole) << conn;
  std::size_t incomplete = 0;
  for (const std::string& line : lines)
    incomplete += ombrix_test::JsonField(line, "event") == "incomplete";
  EXPECT_GE(incomplete, 1u);
  unsetenv(kChildPortVariable);
  unsetenv(kChildFolderVariable);
  unsetenv("OMBRIX_FRAME_TICK_MS");
}

}  // namespace
}  // namespace program_test
