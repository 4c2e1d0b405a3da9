// A downloaded task stored and a task moved to the completed folder while
// the program is killed at each step, as a dead battery kills it: the
// program runs in a child process (this test program, started again to run
// only a child below) against the data-server simulator, and the card's
// stand-in ends it right at the step chosen: a byte of the unpack, or a
// rename. The next run starts the program on what the kill left and checks
// what it lists and opens, then takes the next step; the last run is killed
// nowhere and finishes the work.

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

#include "card_faults.h"
#include "sample_tasks.h"
#include "self_child.h"
#include "server_fixture.h"
#include "task_dialogs/dlg_chose_proj.h"
#include "tasks/task_folders.h"
#include "ui/message_box.h"
#include "upload/server_requests.h"

namespace program_test {
namespace {

const char* const kFolderVariable = "TASK_KILL_PROGRAM_DIR";
const char* const kPortVariable = "TASK_KILL_PORT";
// "bytes <n>" or "rename <n>" (CardFaults_KillAtWrittenBytes,
// CardFaults_KillAfterRename) under the data root; unset: none.
const char* const kStepVariable = "TASK_KILL_STEP";
// What the parent waits at most for one run; only a broken program takes
// that long.
constexpr auto kRunLimit = std::chrono::seconds(120);

const wchar_t* const kTask = sample_tasks::kCollectionName;
// The task's photo: the device's copy holds an older one than the server's.
const char* const kPhoto = "现场.jpg";
constexpr std::size_t kOldPhotoBytes = 1 << 20;
constexpr std::size_t kNewPhotoBytes = 3 << 20;

std::string U8(const Geo_string& text) { return Geo_ToUTF8(text); }

// A photo of `bytes` bytes; each size its own content.
std::string Photo(std::size_t bytes) {
  std::string photo(bytes, '\0');
  for (std::size_t i = 0; i < bytes; ++i) photo[i] = static_cast<char>((i * 131 + bytes) >> 3);
  return photo;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

Geo_string DataRoot() {
  Geo_string root;
  int type = 0;
  CGlobalData::GetInstance()->GetDataRoot(root, type);
  return root;
}

// Every file below `folder` (relative path, contents); none for a missing
// folder.
std::map<fs::path, std::string> FilesBelow(const fs::path& folder) {
  std::map<fs::path, std::string> files;
  std::error_code error;
  for (auto entry = fs::recursive_directory_iterator(folder, error);
       entry != fs::recursive_directory_iterator(); ++entry)
    if (entry->is_regular_file()) files[fs::relative(entry->path(), folder)] = ReadFile(*entry);
  return files;
}

// The entries of `folder` whose names begin with ".".
std::vector<std::string> HiddenEntries(const fs::path& folder) {
  std::vector<std::string> hidden;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (entry.path().filename().string().starts_with(".")) hidden.push_back(entry.path().string());
  return hidden;
}

// ---- The children: the program on the test's program folder. ----

// The program started on the parent's program folder in the network
// working mode, its server pump on the parent's simulator; null when the
// start failed.
CMainFrame* StartChildProgram(CKel_MapperApp& app) {
  setenv("OMBRIX_PROGRAM_DIR", std::getenv(kFolderVariable), 1);
  CGlobalData::DestroyInstance();
  if (!app.InitInstance(QSize(240, 320))) return nullptr;
  CMainFrame& frame = *app.GetMainWnd();
  frame.SetServerAddress(L"127.0.0.1", std::atoi(std::getenv(kPortVariable)));
  return &frame;
}

bool LogIn(CMainFrame& frame) {
  const auto port = std::uint16_t(std::atoi(std::getenv(kPortVariable)));
  if (!frame.GetServerLink().connSvr(L"127.0.0.1", port, false)) return false;
  constexpr std::uint16_t kLoginType = 1;
  SendLoginData(&frame.GetServerLink(), kCommServerId, kLoginType,
                LoginRecord(L"survey01", L"field-pass"));
  return Eventually([&] { return frame.GetServerLink().isLog(); });
}

// The power fails under the data root at the step the parent chose.
void ArmChosenStep() {
  const char* step = std::getenv(kStepVariable);
  if (!step) return;
  std::istringstream in(step);
  std::string kind;
  unsigned long long count = 0;
  in >> kind >> count;
  const std::string root = U8(DataRoot());
  if (kind == "rename") {
    CardFaults_KillAfterRename(root.c_str(), unsigned(count));
  } else {
    CardFaults_KillAtWrittenBytes(root.c_str(), count);
  }
}

bool StartedByParent() { return std::getenv(kFolderVariable) && std::getenv(kPortVariable); }

// The task on the device: whole (the old copy or the new one, never part
// of each), listed once, opening with every layer; then downloaded again,
// replacing the open project after the question.
TEST(TaskKillChild, DownloadsTheTaskUntilKilled) {
  if (!StartedByParent()) GTEST_SKIP() << "started by TaskKills only";
  CKel_MapperApp app;
  CMainFrame* frame = StartChildProgram(app);
  ASSERT_NE(frame, nullptr);
  const fs::path downloads = U8(TaskDownloadFolder(DataRoot()));
  EXPECT_EQ(HiddenEntries(downloads), std::vector<std::string>{});
  int listed = 0;
  for (const TaskRow& row : LocalTaskRows(DataRoot())) listed += row.name == kTask;
  EXPECT_EQ(listed, 1);
  const std::string photo = ReadFile(downloads / U8(kTask) / kPhoto);
  ASSERT_TRUE(photo == Photo(kOldPhotoBytes) || photo == Photo(kNewPhotoBytes))
      << "a photo of " << photo.size() << " bytes";
  std::vector<Geo_string> errors;
  ASSERT_TRUE(frame->GetView()->OpenProject(kTask, errors));
  EXPECT_TRUE(errors.empty());

  ArmChosenStep();
  ASSERT_TRUE(LogIn(*frame));
  ClearMessageBoxScript();
  QueueMessageBoxAnswer(IDYES);
  frame->RequestTaskDownload(kTask);
  ASSERT_TRUE(
      Eventually([&] { return frame->GetProcessMsg()->GetText() == L"任务下载成功！    "; }));
  EXPECT_EQ(ReadFile(downloads / U8(kTask) / kPhoto), Photo(kNewPhotoBytes));
}

// The task list names no task: the chooser moves the task folder to the
// completed folder.
TEST(TaskKillChild, TidiesTheTaskFoldersUntilKilled) {
  if (!StartedByParent()) GTEST_SKIP() << "started by TaskKills only";
  CKel_MapperApp app;
  CMainFrame* frame = StartChildProgram(app);
  ASSERT_NE(frame, nullptr);
  ArmChosenStep();
  ASSERT_TRUE(LogIn(*frame));
  CDlgChoseProj chooser(frame);
  chooser.show();
  ASSERT_TRUE(Eventually([&] { return chooser.GetStatusText() == L"没有新任务！"; }));
  EXPECT_TRUE(LocalTaskRows(DataRoot()).empty());
}

// ---- The parent. ----

bool KilledAtTheStep(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
bool Finished(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

class TaskKills : public ServerTest {
 protected:
  // The children use `server`, this test's program folder and the engine
  // library of the build, and tick fast.
  void PrepareChildren(const DataServer& server) {
    setenv(kPortVariable, std::to_string(server.port()).c_str(), 1);
    setenv(kFolderVariable, folder.path().c_str(), 1);
    fs::create_symlink(fs::path(OMBRIX_BIN_DIR) / "libcarto_ce.so", Path("libcarto_ce.so"));
    setenv("OMBRIX_FRAME_TICK_MS", "5", 1);
  }
  void TearDown() override {
    for (const char* variable : {kPortVariable, kFolderVariable, kStepVariable}) unsetenv(variable);
    unsetenv("OMBRIX_FRAME_TICK_MS");
    ServerTest::TearDown();
  }
  // Runs the child test `filter` with `step` chosen (empty: none) until it
  // ends; how it ended, as waitpid tells it, or -1 when it had to be
  // stopped.
  int RunChild(const std::string& filter, const std::string& step) {
    if (step.empty()) {
      unsetenv(kStepVariable);
    } else {
      setenv(kStepVariable, step.c_str(), 1);
    }
    std::ofstream(Path("child.log"), std::ios::app) << "---- " << filter << " " << step << "\n";
    const pid_t child = StartSelfChild(filter, Path("child.log"));
    if (child < 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) != child) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
  }
  // Runs `child` killed at a rename, `check` after each run, until a run is
  // killed at none and finishes the work, or `done` says the work was done
  // before the kill; the number of runs. Work that a run starts again from
  // its beginning is killed at the first rename of the first run, the
  // second of the second, and so on; work that goes on where the last run
  // left it (`resumed`) at the first rename of each.
  int RunKilledAtEachRename(const std::string& child, bool resumed,
                            const std::function<void()>& check, const std::function<bool()>& done) {
    constexpr int kMostRuns = 40;  // far above the renames of the work
    int runs = 0;
    for (bool finished = false; !finished && !done() && !HasFailure();) {
      ++runs;
      const int rename = resumed ? 1 : runs;
      SCOPED_TRACE("run " + std::to_string(runs) + ", rename " + std::to_string(rename));
      const int status = RunChild(child, "rename " + std::to_string(rename));
      finished = Finished(status);
      EXPECT_TRUE(finished || KilledAtTheStep(status)) << status;
      check();
      if (runs == kMostRuns) ADD_FAILURE() << "work of endless renames";
    }
    return runs;
  }
  fs::path Downloads() const { return Path("VMapData") / "NetProject"; }
  fs::path Completed() const { return Path("VMapData") / "ProjectNetCompleted"; }
};

TEST_F(TaskKills, ADownloadKilledAtAnyStepLeavesTheTaskAsItWasOrWhole) {
  WriteWorkingMode(1);
  const fs::path tasks = Path("server-tasks");
  fs::create_directories(tasks);
  std::string error;
  ASSERT_TRUE(sample_tasks::Make(tasks.string(), error)) << error;
  const fs::path served = tasks / U8(kTask);
  WriteFile(served / kPhoto, Photo(kNewPhotoBytes));
  std::size_t blockBytes = 0;
  for (const auto& [file, content] : FilesBelow(served)) blockBytes += content.size();
  {
    Start();
    ASSERT_EQ(fs::path(U8(TaskDownloadFolder(DataRoot()))), Downloads());
    Stop();
  }
  // The device holds the task already, with an older photo.
  fs::copy(served, Downloads() / U8(kTask), fs::copy_options::recursive);
  WriteFile(Downloads() / U8(kTask) / kPhoto, Photo(kOldPhotoBytes));
  const DataServer server({}, {}, R"({"task_dir": ")" + tasks.string() + R"("})");
  const ChildLog childLog{Path("child.log")};
  PrepareChildren(server);

  const std::string child = "TaskKillChild.DownloadsTheTaskUntilKilled";
  // The unpack's first byte, a byte inside it and its last byte.
  for (const std::size_t byte : {std::size_t(1), blockBytes / 2, blockBytes}) {
    SCOPED_TRACE("byte " + std::to_string(byte));
    ASSERT_TRUE(KilledAtTheStep(RunChild(child, "bytes " + std::to_string(byte))));
  }
  // Every rename until the server was answered: what the program renames
  // after that belongs to the task opened, no more to its download.
  const auto answered = [&] { return !FramesOfType(server, 8).empty(); };
  const int runs = RunKilledAtEachRename(
      child, false, [] {}, answered);
  EXPECT_GE(runs, 3) << "the task replaced in fewer than two renames";
  ASSERT_TRUE(answered());
  // The run killed at none opens the task stored and downloads it again.
  ASSERT_TRUE(Finished(RunChild(child, "")));
  const std::vector<std::string> answers = FramesOfType(server, 8);
  EXPECT_EQ(answers.size(), 2u);
  for (const std::string& answer : answers)
    EXPECT_EQ(ombrix_test::BytesOfHex(ombrix_test::JsonField(answer, "hex")).at(13 + 128 + 3), 25);
}

TEST_F(TaskKills, ATaskMoveKilledAtAnyRenameIsFinishedByTheNextTidy) {
  WriteWorkingMode(1);
  {
    Start();
    ASSERT_EQ(fs::path(U8(TaskDownloadFolder(DataRoot()))), Downloads());
    Stop();
  }
  const std::string name = U8(L"旧任务");
  const std::map<fs::path, std::string> task = {
      {name + ".xml", "<?xml version=\"1.0\" encoding=\"gb2312\"?><proj_setting/>"},
      {name + ".bak", ""},
      {name + "-Ledger.db", "ledger"},
      {"线路.db", "rows"},
      {"线路.gdx", "index"},
      {"线路.gdt", "tree"},
      {name + ".csv", "track"},
      {fs::path("照片") / "1.jpg", "photo"},
  };
  for (const auto& [file, content] : task) WriteFile(Downloads() / name / file, content);
  // The completed folder holds a task of that name already: the files go
  // one by one.
  WriteFile(Completed() / name / "earlier.txt", "earlier");
  const DataServer server({}, {}, R"({"task_list": []})");
  const ChildLog childLog{Path("child.log")};
  PrepareChildren(server);

  const std::string child = "TaskKillChild.TidiesTheTaskFoldersUntilKilled";
  // After each run each file is in one of the two folders, whole.
  const int runs = RunKilledAtEachRename(
      child, true,
      [&] {
        std::map<fs::path, std::string> both = FilesBelow(Downloads() / name);
        for (const auto& [file, content] : FilesBelow(Completed() / name)) {
          if (file == "earlier.txt") continue;
          EXPECT_TRUE(both.emplace(file, content).second) << file << " in both folders";
        }
        EXPECT_EQ(both, task);
      },
      [] { return false; });
  // Each entry of the folder went in a rename of its own, the project file
  // last; the run after that removed the folder left empty.
  EXPECT_EQ(runs, int(task.size()) + 1);
  EXPECT_FALSE(fs::exists(Downloads() / name));
  std::map<fs::path, std::string> completed = task;
  completed["earlier.txt"] = "earlier";
  EXPECT_EQ(FilesBelow(Completed() / name), completed);
}

}  // namespace
}  // namespace program_test
