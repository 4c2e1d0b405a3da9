// The GNSS bridge over the program's lives, with the built gnss_bridge and
// its simulated receiver: a program killed while its bridge runs (a child
// process), started again, finds a bridge that serves; one killed under a
// running program is replaced by GPS off and on; and a normal exit leaves
// no bridge of the program folder behind. A start on a copy of the folder
// leaves the bridge of the program running on the original alone, and no
// record of the bridge, whatever stands in its place, stops a start or
// ends another process. The bridge holds none of the program's files.
#include <sys/stat.h>

#include <functional>

#include "bridge_children.h"
#include "geo_path.h"
#include "gnss_source/bridge_record.h"
#include "gnss_source/parse_nmea.h"
#include "peer_program.h"
#include "process_stamp.h"
#include "sample_copy.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "view/kel_mapper_view.h"
#include "win/testing/fire_timer.h"

namespace program_test {
namespace {

constexpr const char* kBridgeProgressFile = "bridge-progress.txt";

// The first life: the GPS on until killed.
TEST(BridgeLifecycleChild, OpensTheGpsUntilKilled) {
  OpenTheGpsUntilKilled([](const char*) {});
}

// A start on the folder, reported, and a normal exit.
TEST(BridgeLifecycleChild, StartsAndExits) {
  const char* folder = std::getenv(kBridgeFolderVariable);
  const char* progress = std::getenv(kBridgeProgressVariable);
  if (!folder || !progress) GTEST_SKIP() << "started by BridgeLifecycle only";
  setenv("OMBRIX_PROGRAM_DIR", folder, 1);
  CGlobalData::DestroyInstance();
  CKel_MapperApp app;
  ASSERT_TRUE(app.InitInstance(QSize(240, 320)));
  std::ofstream(progress) << "started\n";
  app.OnAppExit();
}

class BridgeLifecycle : public BridgeProgramTest {
 protected:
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
  Child child("BridgeLifecycleChild.OpensTheGpsUntilKilled", folder.path(),
              Path(kBridgeProgressFile), childLog.log);
  ASSERT_TRUE(child.Started());
  const pid_t left = child.ReportedBridge();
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
  Child child("BridgeLifecycleChild.OpensTheGpsUntilKilled", folder.path(),
              Path(kBridgeProgressFile), childLog.log);
  ASSERT_TRUE(child.Started());
  const pid_t original = child.ReportedBridge();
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
    Child child("BridgeLifecycleChild.StartsAndExits", folder.path(), Path(kBridgeProgressFile),
                childLog.log);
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

// What a process holds at its descriptors from the fourth on: the file,
// device, socket or pipe each names. The system's anonymous inodes (event
// counters, timers) are one inode for all and tell nothing apart.
struct OpenFile {
  dev_t device;
  ino_t inode;
  std::string target;
};
std::vector<OpenFile> FilesBeyondTheStreamsOf(pid_t pid) {
  std::vector<OpenFile> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    struct stat status {};
    const std::string target = fs::read_symlink(entry.path(), error).string();
    if (std::stoi(entry.path().filename().string()) <= STDERR_FILENO ||
        target.rfind("anon_inode:", 0) == 0 || stat(entry.path().c_str(), &status) != 0)
      continue;
    files.push_back({status.st_dev, status.st_ino, target});
  }
  return files;
}

// The sample's raster base map open and the GPS on: the bridge the program
// starts holds its standard streams and what it opened itself, none of the
// program's files (the card's base map among them).
TEST_F(BridgeLifecycle, TheBridgeHoldsNoneOfTheProgramsFiles) {
  const ombrix_test::TempFolder run;
  const fs::path sample = fs::path(run.path()) / "demo";
  ASSERT_NO_FATAL_FAILURE(MakeSample(sample));
  ScriptDialog(IDD_WORK_INIT, [](CDialog& dialog) { dialog.EndDialog(IDOK); });
  app = std::make_unique<CKel_MapperApp>();
  CMainFrame* const frame = StartWithBridge(*app);
  ASSERT_NE(frame, nullptr);
  std::vector<Geo_string> errors;
  ASSERT_TRUE(frame->GetView()->OpenProject(L"示例工程", errors));
  const std::vector<OpenFile> programs = FilesBeyondTheStreamsOf(getpid());
  const std::string baseMaps = (sample / "VMapData" / "Map").string();
  ASSERT_TRUE(std::any_of(programs.begin(), programs.end(), [&](const OpenFile& file) {
    return file.target.rfind(baseMaps, 0) == 0;
  })) << "no base map open";

  frame->OnCommand(ID_GPS_BUTTON);
  ASSERT_TRUE(frame->IsGnssSourceOpen());
  ASSERT_TRUE(Eventually([&] { return HasFix(); }));
  for (const OpenFile& held :
       FilesBeyondTheStreamsOf(CParseNMEA::GetInstance()->GetBridgeProcessId()))
    EXPECT_TRUE(std::none_of(programs.begin(), programs.end(),
                             [&](const OpenFile& file) {
                               return file.device == held.device && file.inode == held.inode;
                             }))
        << "the bridge holds the program's " << held.target;
}

}  // namespace
}  // namespace program_test
