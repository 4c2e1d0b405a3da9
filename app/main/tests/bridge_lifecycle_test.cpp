// The GNSS bridge over the program's lives, with the built gnss_bridge and
// its simulated receiver: a program killed while its bridge runs (a child
// process), started again, finds a bridge that serves; one killed under a
// running program is replaced by GPS off and on; and a normal exit leaves
// no bridge of the program folder behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "gnss_source/parse_nmea.h"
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
  setenv(kBridgeFolderVariable, folder.path().c_str(), 1);
  const pid_t child = StartSelfChild("BridgeLifecycleChild.*", childLog.log);
  unsetenv(kBridgeFolderVariable);
  ASSERT_GT(child, 0);
  int status = 0;
  pid_t left = 0;
  bool over = false;  // the child ended by itself and was reaped
  const bool reported = ombrix_test::WaitUntil(
      [&] {
        // The whole line: the child may be writing it.
        std::ifstream progress(Path(kBridgeProgressFile));
        std::string line;
        if (std::getline(progress, line) && !progress.eof()) left = std::stoi(line);
        over = waitpid(child, &status, WNOHANG) == child;
        return left > 0 || over;
      },
      kBridgeEventLimit);
  if (!over) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  ASSERT_TRUE(reported && left > 0) << "the first program reported no bridge";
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

}  // namespace
}  // namespace program_test
