// A sample program folder, as the build makes it, copied with cp -a:
// the program started in the copy collects a pole there, and every file of
// the original keeps its checksum. The copy's configuration names the
// original's data root, as every configuration file names its root. Two
// starts on one copy: the second is refused while the first runs (in a
// child process), which sends every pole it saves once.

#include <signal.h>
#include <sys/wait.h>

#include <set>
#include <string>
#include <vector>

#include "data_server.h"
#include "geo_path.h"
#include "geo_utf8.h"
#include "peer_program.h"
#include "program_fixture.h"
#include "resources/resource_ids.h"
#include "sample_copy.h"
#include "self_child.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "upload_project.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

namespace program_test {
namespace {

const char* const kCopyFolderVariable = "FOLDER_COPY_PROGRAM_DIR";
const char* const kCopyPortVariable = "FOLDER_COPY_PORT";
constexpr const char* kCopyProgressFile = "copy-progress.txt";
constexpr const char* kCopyRefusedFile = "second-start-refused";
constexpr int kPolesEachSide = 3;  // saved before the second start, and after it
// The sample's collection task, stored in the copy as its download stores it.
constexpr const wchar_t* kSampleTask = L"示例采集任务";

// The ids of the sample's pole layer 电杆.
std::set<std::uint32_t> PoleIds(CWorkspaceMgr& workspace) {
  using namespace korvath_map;
  std::set<std::uint32_t> ids;
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (!workspace.AttachLayerByName(L"电杆", agent)) return ids;
  const auto all = TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { agent->GetAllIds(out); });
  for (std::uint32_t i = 0; all && i < all->GetCount(); ++i) {
    int id = 0;
    if (all->GetAt(i, &id)) ids.insert(std::uint32_t(id));
  }
  return ids;
}

// The first program on the copy: network mode, logged in to the data
// server, saves poles of the collection task through the attribute dialog
// before and after the test's second start, reports their ids and waits
// until the server has confirmed every one.
TEST(ProgramFolderCopyChild, SavesPolesAndUploadsThem) {
  const char* folder = std::getenv(kCopyFolderVariable);
  const char* port = std::getenv(kCopyPortVariable);
  if (!folder || !port) GTEST_SKIP() << "started by ProgramFolderCopy only";
  const fs::path progress = fs::path(folder) / kCopyProgressFile;
  CKel_MapperApp app;
  CMainFrame* frame = StartUploadingChild(app, folder, std::atoi(port), kSampleTask);
  ASSERT_NE(frame, nullptr);
  CKel_MapperView* view = frame->GetView();
  CWorkspaceMgr& workspace = *view->GetWorkspaceMgr();
  ASSERT_TRUE(workspace.SetEditLayerByName(L"电杆"));
  double centre[2] = {0, 0};
  workspace.GetDisplayTrans()->GetCenter(centre);
  ScriptDialog(IDD_TAB_ATTRITUTE, [](CDialog& dialog) { dialog.OnOK(); });
  const std::set<std::uint32_t> before = PoleIds(workspace);
  const auto savePoles = [&](int first) {
    for (int k = first; k < first + kPolesEachSide; ++k)
      ASSERT_TRUE(view->AddFeature({{centre[0] + k, centre[1], 0}}));
  };
  savePoles(0);
  std::ofstream(progress, std::ios::app) << "started\n";
  ASSERT_TRUE(Eventually([&] { return fs::exists(fs::path(folder) / kCopyRefusedFile); }));
  savePoles(kPolesEachSide);
  std::ofstream saved(progress, std::ios::app);
  for (const std::uint32_t id : PoleIds(workspace))
    if (!before.count(id)) saved << "saved " << id << "\n";
  saved.close();
  const std::string task = Geo_ToUTF8(kSampleTask);
  const Geo_string backup = Geo_PathFromNative(
      (fs::path(folder) / "VMapData" / "NetProject" / task / (task + ".bak")).string());
  ASSERT_TRUE(Eventually(
      [&] { return CBackupDb(backup, kCollectionTask).DataIds(kBackupGatherTable).empty(); }));
  std::ofstream(progress, std::ios::app) << "finished\n";
}

using ProgramFolderCopy = ProgramTest;

TEST_F(ProgramFolderCopy, CollectingInACopyLeavesEveryFileOfTheOriginalUnchanged) {
  CopiedSample sample;
  ASSERT_NO_FATAL_FAILURE(MakeCopiedSample(sample));

  UseProgramFolder(sample.copy);
  ScriptDialog(IDD_WORK_INIT, [](CDialog& dialog) { dialog.EndDialog(IDOK); });
  CKel_MapperView* view = Start(QSize(480, 640)).GetView();
  ASSERT_NE(view, nullptr);
  std::vector<Geo_string> errors;
  ASSERT_TRUE(view->OpenProject(L"示例工程", errors));
  CWorkspaceMgr& workspace = *view->GetWorkspaceMgr();
  ASSERT_TRUE(workspace.SetEditLayerByName(L"电杆"));
  double centre[2] = {0, 0};
  workspace.GetDisplayTrans()->GetCenter(centre);
  ScriptDialog(IDD_TAB_ATTRITUTE, [](CDialog& dialog) { dialog.OnOK(); });
  ASSERT_TRUE(view->AddFeature({{centre[0], centre[1], 0}}));
  app.reset();
  CGlobalData::DestroyInstance();

  EXPECT_EQ(Changed(sample.before, ChecksumsOf(sample.original)), std::vector<std::string>());
  // The pole went into the copy's own layer.
  const fs::path poles = fs::path("VMapData") / "Project" / "示例工程" / "电杆.db";
  ASSERT_EQ(sample.before.count(poles), 1u);
  EXPECT_NE(ChecksumsOf(sample.copy).at(poles), sample.before.at(poles));
}

// The sample copied, in network mode with its collection task downloaded:
// a first program runs on it (a child), and a second start on it in this
// process is refused with its reason and makes no window; the first goes
// on, and the server receives each pole it saved once.
TEST_F(ProgramFolderCopy, ASecondStartIsRefusedAndTheFirstSendsEveryPoleOnce) {
  const ombrix_test::TempFolder run;
  const fs::path copy = fs::path(run.path()) / "copy";
  MakeSample(copy);
  const std::string task = Geo_ToUTF8(kSampleTask);
  fs::copy(fs::path(OMBRIX_BIN_DIR).parent_path() / "demo" / "tasks" / task,
           copy / "VMapData" / "NetProject" / task, fs::copy_options::recursive);
  UseProgramFolder(copy);
  WriteWorkingMode(1);
  const DataServer server({}, {}, R"({"upload_result":30})");
  const ChildLog childLog{fs::path(run.path()) / "child.log"};
  setenv(kCopyFolderVariable, copy.c_str(), 1);
  setenv(kCopyPortVariable, std::to_string(server.port()).c_str(), 1);
  const pid_t child = StartSelfChild("ProgramFolderCopyChild.*", childLog.log);
  ASSERT_GT(child, 0);
  const auto lines = [&] { return ReadLines(copy / kCopyProgressFile); };
  const auto reported = [&](const std::string& word) {
    const std::vector<std::string> now = lines();
    return std::find(now.begin(), now.end(), word) != now.end();
  };
  int status = -1;
  bool over = false;  // reaped
  const auto ended = [&] {
    over = over || waitpid(child, &status, WNOHANG) == child;
    return over;
  };
  ASSERT_TRUE(Eventually([&] { return reported("started") || ended(); }));
  ASSERT_TRUE(reported("started")) << "the first program did not start";

  ClearMessageBoxScript();
  {
    CKel_MapperApp second;
    EXPECT_FALSE(second.InitInstance(QSize(240, 320)));
    EXPECT_EQ(second.GetMainWnd(), nullptr);
  }
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, CKel_MapperApp::kAlreadyRunning);
  std::ofstream(copy / kCopyRefusedFile) << "";

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!ended() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!ended()) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the first program did not finish";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(reported("finished"));
  std::multiset<std::uint32_t> saved, arrived;
  for (const std::string& line : lines())
    if (line.rfind("saved ", 0) == 0) saved.insert(std::uint32_t(std::stoul(line.substr(6))));
  for (const std::string& line : server.logLines())
    if (IsWholeRecord(line))
      arrived.insert(std::uint32_t(std::stoul(ombrix_test::JsonField(line, "geoId"))));
  EXPECT_EQ(saved.size(), std::size_t{2 * kPolesEachSide});
  EXPECT_EQ(arrived, saved);
  unsetenv(kCopyFolderVariable);
  unsetenv(kCopyPortVariable);
}

}  // namespace
}  // namespace program_test
