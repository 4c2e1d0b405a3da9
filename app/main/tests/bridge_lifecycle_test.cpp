// The GNSS bridge over the program's lives, with the built gnss_bridge and
// its simulated receiver: a program killed while its bridge runs (a child
// process), started again, finds a bridge that serves; one killed under a
// running program is replaced by GPS off and on; and a normal exit leaves
// no bridge of the program folder behind. A start on a copy of the folder
// leaves the bridge of the program running on the original alone, and no
// record of the bridge, whatever stands in its place, stops a start or
// ends another process.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "geo_path.h"
#include "gnss_source/bridge_record.h"
#include "gnss_source/parse_nmea.h"
#include "peer_program.h"
#include "process_stamp.h"
#include "program_fixture.h"
#include "resources/resource_ids.h"
#include "self_child.h"
#include "ui/message_box.h"
#include "wait_until.h"
#include "win/testing/fire_timer.h"

namespace program_test {
namespace {

const char* const kBridgeFolderVariable = "BRIDGE_LIFECYCLE_PROGRAM_DIR";
constexpr const char* kBridgeProgressFile = "bridge-progress.txt";
// What the parent and the child wait at most for an event of the other.
constexpr auto kBridgeEventLimit = std::chrono::seconds(60);

// A fix every 200 ms for two minutes, from the receiver's opening.
std::string Walk() {
  std::string scenario = "info 24\n0 status 0 8 fix\n";
  for (int ms = 0; ms < 120000; ms += 200) {
    const int second = ms / 1000 % 60;
    scenario += std::to_string(ms) + " position 2014-03-15T08:23:" + (second < 10 ? "0" : "") +
                std::to_string(second) + " 31.5 121.25 12.5 8 0.02\n";
  }
  return scenario;
}

// The bridges of the program folder that run: processes started as its
// gnss_bridge, in the order of their ids.
std::vector<pid_t> BridgesOf(const fs::path& folder) {
  const std::string program = (folder / "gnss_bridge").string();
  std::vector<pid_t> bridges;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string id = entry.path().filename().string();
    if (id.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream cmdline(entry.path() / "cmdline");
    std::string name;
    if (!std::getline(cmdline, name, '\0') || name != program) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size()) continue;
    const char state = line[nameEnd + 2];
    if (state != 'Z' && state != 'X') bridges.push_back(std::stoi(id));
  }
  std::sort(bridges.begin(), bridges.end());
  return bridges;
}

// The program started on the folder, receiver type 0: its GPS command
// starts the bridge.
CMainFrame* StartWithBridge(CKel_MapperApp& app) {
  if (!app.InitInstance(QSize(240, 320))) return nullptr;
  CGlobalData* global = CGlobalData::GetInstance();
  GpsConfig config = global->GetGpsConfig();
  config.HardType = 0;
  global->StoreGpsConfig(config);
  return app.GetMainWnd();
}

// The first life: the GPS on, a fix from the bridge, the bridge's process
// id reported, then the wait for the parent's kill.
TEST(BridgeLifecycleChild, OpensTheGpsUntilKilled) {
  const char* folder = std::getenv(kBridgeFolderVariable);
  if (!folder) GTEST_SKIP() << "started by BridgeLifecycle only";
  setenv("OMBRIX_PROGRAM_DIR", folder, 1);
  CGlobalData::DestroyInstance();
  CKel_MapperApp app;
  CMainFrame* frame = StartWithBridge(app);
  ASSERT_NE(frame, nullptr);
  frame->OnCommand(ID_GPS_BUTTON);
  ASSERT_TRUE(frame->IsGnssSourceOpen());
  ASSERT_TRUE(Eventually([] { return CGlobalData::GetInstance()->HasFix(); }));
  std::ofstream(fs::path(folder) / kBridgeProgressFile)
      << CParseNMEA::GetInstance()->GetBridgeProcessId() << "\n";
  const auto deadline = std::chrono::steady_clock::now() + kBridgeEventLimit;
  while (std::chrono::steady_clock::now() < deadline) QTest::qWait(20);
  FAIL() << "never killed";
}

// A start on the folder, reported, and a normal exit.
TEST(BridgeLifecycleChild, StartsAndExits) {
  const char* folder = std::getenv(kBridgeFolderVariable);
  if (!folder) GTEST_SKIP() << "started by BridgeLifecycle only";
  setenv("OMBRIX_PROGRAM_DIR", folder, 1);
  CGlobalData::DestroyInstance();
  CKel_MapperApp app;
  ASSERT_TRUE(app.InitInstance(QSize(240, 320)));
  std::ofstream(fs::path(folder) / kBridgeProgressFile) << "started\n";
  app.OnAppExit();
}

// A child test of this program on the folder, killed when it goes unless
// it was reaped.
class Child {
 public:
  Child(const std::string& test, const std::string& folder, const fs::path& log) {
    setenv(kBridgeFolderVariable, folder.c_str(), 1);
    m_pid = StartSelfChild("BridgeLifecycleChild." + test, log);
    unsetenv(kBridgeFolderVariable);
  }
  ~Child() { Kill(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return m_pid > 0; }
  // Whether it ended (and was reaped) by now.
  bool Ended() {
    m_reaped = m_reaped || (m_pid > 0 && waitpid(m_pid, &m_status, WNOHANG) == m_pid);
    return m_reaped;
  }
  // Whether it ended with exit code 0 within the limit; killed if not.
  bool ExitsNormally() {
    ombrix_test::WaitUntil([&] { return Ended(); }, kBridgeEventLimit);
    Kill();
    return WIFEXITED(m_status) && WEXITSTATUS(m_status) == 0;
  }
  void Kill() {
    if (m_pid <= 0 || m_reaped) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &m_status, 0);
    m_reaped = true;
  }

 private:
  pid_t m_pid = -1;
  bool m_reaped = false;
  int m_status = -1;
};

class BridgeLifecycle : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_symlink(fs::path(OMBRIX_BIN_DIR) / "gnss_bridge", Path("gnss_bridge"));
    // The child's engine binding loads the engine from its program folder.
    fs::create_symlink(fs::path(OMBRIX_BIN_DIR) / "libcarto_ce.so", Path("libcarto_ce.so"));
    std::ofstream(Path("scenario.txt")) << Walk();
    setenv("OMBRIX_RECEIVER_SCENARIO", Path("scenario.txt").c_str(), 1);
  }
  void TearDown() override {
    ProgramTest::TearDown();
    // None outlives a failed test.
    for (const pid_t bridge : BridgesOf(folder.path())) kill(bridge, SIGKILL);
    unsetenv("OMBRIX_RECEIVER_SCENARIO");
  }

  bool HasFix() { return CGlobalData::GetInstance()->HasFix(); }
  // The first life started in a child: the bridge it reports; 0 when it
  // ended first.
  pid_t ReportedBridge(Child& child) {
    pid_t bridge = 0;
    ombrix_test::WaitUntil(
        [&] {
          // The whole line: the child may be writing it.
          std::ifstream progress(Path(kBridgeProgressFile));
          std::string line;
          if (std::getline(progress, line) && !progress.eof()) bridge = std::stoi(line);
          return bridge > 0 || child.Ended();
        },
        kBridgeEventLimit);
    return bridge;
  }
  // Timer 1 ticks until `done` holds (false after 20 seconds).
  template <class Condition>
  bool TickUntil(CMainFrame& frame, Condition done) {
    return Eventually([&] {
      FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerReconnect);
      return done();
    });
  }
};

TEST_F(BridgeLifecycle, ABridgeOfAKilledProgramIsEndedAndGpsOffAndOnAlwaysFindsOneThatServes) {
  const ChildLog childLog{Path("child.log")};
  Child child("OpensTheGpsUntilKilled", folder.path(), childLog.log);
  ASSERT_TRUE(child.Started());
  const pid_t left = ReportedBridge(child);
  child.Kill();
  ASSERT_GT(left, 0) << "the first program reported no bridge";
  ASSERT_EQ(BridgesOf(folder.path()), std::vector<pid_t>{left});

  // Started again: the killed program's bridge is ended, and the GPS gets
  // a bridge of the program's own.
  CMainFrame& frame = Start();
  EXPECT_TRUE(Eventually([&] { return BridgesOf(folder.path()).empty(); }))
      << "the killed program's bridge " << left << " still runs";
  CGlobalData* global = CGlobalData::GetInstance();
  GpsConfig config = global->GetGpsConfig();
  config.HardType = 0;
  global->StoreGpsConfig(config);
  ClearMessageBoxScript();
  frame.OnCommand(ID_GPS_BUTTON);
  ASSERT_TRUE(frame.IsGnssSourceOpen());
  ASSERT_TRUE(Eventually([&] { return HasFix(); }));
  const pid_t own = CParseNMEA::GetInstance()->GetBridgeProcessId();
  EXPECT_EQ(BridgesOf(folder.path()), std::vector<pid_t>{own});

  // Its bridge killed: the receiver falls silent, and GPS off and on
  // brings a bridge that serves.
  ASSERT_EQ(kill(own, SIGKILL), 0);
  ASSERT_TRUE(TickUntil(frame, [&] { return frame.GetGpsState() == CMainFrame::kGpsSilent; }));
  QueueMessageBoxAnswer(IDYES);
  frame.OnCommand(ID_GPS_OPEN_CLOSE);
  ASSERT_FALSE(frame.IsGnssSourceOpen());
  frame.OnCommand(ID_GPS_BUTTON);
  ASSERT_TRUE(frame.IsGnssSourceOpen());
  EXPECT_TRUE(TickUntil(frame, [&] { return HasFix(); }));
  EXPECT_NE(CParseNMEA::GetInstance()->GetBridgeProcessId(), own);
  EXPECT_TRUE(ShownMessageBoxes().size() == 1 &&
              ShownMessageBoxes()[0].text == std::wstring(L"是否真的要关闭GPS"));

  // A normal exit, the GPS still on: no bridge of the folder is left.
  app->OnAppExit();
  ASSERT_EQ(app->GetMainWnd(), nullptr);
  EXPECT_TRUE(Eventually([&] { return BridgesOf(folder.path()).empty(); }));
  EXPECT_FALSE(fs::exists(Path("gnss_bridge.pid")));
}

// The folder copied (cp -a) while its program runs with its bridge: the
// copy holds the original's record of that bridge, the same bridge program
// and a data root of its own. The program started on the copy leaves the
// original's bridge running and its record in place, and forgets the
// record that came with the copy.
TEST_F(BridgeLifecycle, AStartOnACopyOfTheFolderLeavesTheOriginalsBridgeRunning) {
  const ChildLog childLog{Path("child.log")};
  Child child("OpensTheGpsUntilKilled", folder.path(), childLog.log);
  ASSERT_TRUE(child.Started());
  const pid_t original = ReportedBridge(child);
  ASSERT_GT(original, 0) << "the first program reported no bridge";
  const std::optional<Geo_ProcessStamp> bridge = Geo_ProcessStamp::Of(original);
  ASSERT_TRUE(bridge);

  const ombrix_test::TempFolder run;
  const fs::path copy = fs::path(run.path()) / "copy";
  ASSERT_EQ(ombrix_test::RunProgram({"cp", "-a", folder.path(), copy.string()}).status, 0);
  ASSERT_TRUE(fs::exists(copy / "gnss_bridge.pid"));
  setenv("OMBRIX_PROGRAM_DIR", copy.c_str(), 1);
  CGlobalData::DestroyInstance();
  ASSERT_TRUE(CGlobalData::GetInstance()->ChangeDataRoot(
      Geo_PathFromNative((copy / "VMapData").string()), CGlobalData::kDirInProgramFolder));
  CGlobalData::DestroyInstance();
  Start();

  EXPECT_TRUE(bridge->IsRunning());
  EXPECT_EQ(BridgesOf(folder.path()), std::vector<pid_t>{original});
  EXPECT_FALSE(fs::exists(copy / "gnss_bridge.pid"));
  EXPECT_TRUE(fs::exists(Path("gnss_bridge.pid")));
  app.reset();
  CGlobalData::DestroyInstance();
}

// Whatever stands in the place of the folder's bridge record (a folder, a
// pipe nobody writes to, text without a stamp, the stamp of another
// process recorded for the folder), the program starts and ends normally,
// and the other process runs on.
TEST_F(BridgeLifecycle, NoBridgeRecordStopsTheStartOrEndsAnotherProcess) {
  const ChildLog childLog{Path("child.log")};
  const fs::path record = Path("gnss_bridge.pid");
  const ombrix_test::StartedProgram other = ombrix_test::StartProgram({"sleep", "600"});
  const std::optional<Geo_ProcessStamp> stamp = Geo_ProcessStamp::Of(other.pid);
  ASSERT_TRUE(stamp);
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"a folder", [&] { fs::create_directory(record); }},
      {"a pipe nobody writes to", [&] { mkfifo(record.c_str(), 0600); }},
      {"text without a stamp", [&] { std::ofstream(record) << "garbage\n"; }},
      {"the stamp of another process", [&] { KeepBridgeRecord(*stamp); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    fs::remove(Path(kBridgeProgressFile));
    Child child("StartsAndExits", folder.path(), childLog.log);
    ASSERT_TRUE(child.Started());
    EXPECT_TRUE(child.ExitsNormally());
    EXPECT_EQ(ReadLines(Path(kBridgeProgressFile)), std::vector<std::string>{"started"});
    EXPECT_TRUE(stamp->IsRunning());
    fs::remove(record);
  }
  kill(other.pid, SIGKILL);
  waitpid(other.pid, nullptr, 0);
  close(other.output);
}

}  // namespace
}  // namespace program_test
