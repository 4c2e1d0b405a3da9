// Tasks from the server: the offered task proposed, the requests for the
// list and for a task, and a task's content stored, opened and answered,
// against the data-server simulator.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "geo_path.h"
#include "list_taps.h"
#include "peer_program.h"
#include "sample_tasks.h"
#include "self_child.h"
#include "server_fixture.h"
#include "settings/task_type.h"
#include "task_dialogs/dlg_chose_proj.h"
#include "task_frames.h"
#include "ui/list_ctrl_cl.h"
#include "ui/message_box.h"
#include "upload/server_requests.h"
#include "upload_project.h"
#include "workspace_fixture.h"

namespace program_test {
namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using ProjectFiles = std::vector<std::pair<std::string, std::string>>;  // GBK name, bytes

class ServerTasks : public ServerTest {
 protected:
  static fs::path ProjectsFolder(CMainFrame& frame) {
    Geo_string projects;
    frame.GetView()->GetWorkspaceMgr()->GetProjectsFolder(projects);
    return fs::path(Geo_ToUTF8(projects));
  }
  // The files of project `name` made by the workspace with `layers`, as
  // the server would send them; the program started for it is stopped
  // again.
  ProjectFiles FilesOfNewProject(const wchar_t* name, const std::vector<LayerItem>& layers) {
    ProjectFiles files;
    CMainFrame& frame = Start();
    std::vector<Geo_string> errors;
    CWorkspaceMgr& workspace = *frame.GetView()->GetWorkspaceMgr();
    if (workspace.CreateProject(name, workspace_test::Gauss117(), layers, {}, errors)) {
      workspace.CloseProject();
      const fs::path folder = ProjectsFolder(frame) / Geo_ToUTF8(name);
      for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files.emplace_back(Geo_PathFromNative(entry.path().filename().string()).toMultiByte(),
                           ReadFile(entry.path()));
      fs::remove_all(folder);
    }
    Stop();
    return files;
  }
  // The results of the task download answers (type 8) the server has, once
  // the configuration ending the server's script was read and every frame
  // queued until then has arrived.
  static std::vector<std::uint32_t> AnswerResults(CMainFrame& frame, const DataServer& server);
  // Asks for the task list and pumps until the server has it: every frame
  // queued before it has arrived too.
  static bool Flush(CMainFrame& frame, const DataServer& server) {
    const std::size_t queries = FramesOfType(server, 3).size();
    frame.RequestTaskList();
    return PumpUntil(frame, [&] { return FramesOfType(server, 3).size() > queries; });
  }
};

// The bytes of a logged frame.
std::vector<std::uint8_t> FrameBytes(const std::string& line) {
  return ombrix_test::BytesOfHex(ombrix_test::JsonField(line, "hex"));
}

std::string TextAt(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t width) {
  std::string text(bytes.begin() + offset, bytes.begin() + offset + width);
  return text.substr(0, text.find('\0'));
}

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return std::uint32_t(bytes[offset]) << 24 | std::uint32_t(bytes[offset + 1]) << 16 |
         std::uint32_t(bytes[offset + 2]) << 8 | bytes[offset + 3];
}

std::vector<std::uint32_t> ServerTasks::AnswerResults(CMainFrame& frame, const DataServer& server) {
  std::vector<std::uint32_t> results;
  if (!PumpUntil(frame, [&] { return frame.GetReportInterval() == 7; }) || !Flush(frame, server))
    return results;
  for (const std::string& answer : FramesOfType(server, 8))
    results.push_back(U32At(FrameBytes(answer), 13 + 128));
  return results;
}

// Task names asked for with type-6 requests (the name follows the request's
// first word).
std::vector<std::string> Requested(const DataServer& server) {
  std::vector<std::string> names;
  for (const std::string& line : FramesOfType(server, 6))
    names.push_back(TextAt(FrameBytes(line), 13 + 4, 128));
  return names;
}

TEST_F(ServerTasks, TheEarlierOfTheNewestOfferedTasksIsProposedAndYesRequestsIt) {
  const auto list = TaskList({Task(Gbk(L"任务甲"), 24, 5), Task(Gbk(L"任务乙"), 24, 5),
                              Task(Gbk(L"任务丙"), 26, 9), Task(Gbk(L"任务丁"), 24, 3)});
  const struct {
    int answer;
    std::vector<std::string> requested;
  } cases[] = {{IDYES, {Gbk(L"任务甲")}}, {IDNO, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    DataServer server({SendStep(list), SendStep(Config(7))});
    CMainFrame& frame = StartOnline(server);
    ClearMessageBoxScript();
    QueueMessageBoxAnswer(c.answer);
    ASSERT_TRUE(PumpUntil(frame, [&] { return frame.GetReportInterval() == 7; }));
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, L"有新任务:任务甲，是否查看和下载？");
    EXPECT_EQ(ShownMessageBoxes()[0].type & MB_TYPEMASK, MB_YESNO);
    ASSERT_TRUE(Flush(frame, server));
    EXPECT_EQ(Requested(server), c.requested);
    if (c.answer == IDYES) {
      EXPECT_EQ(frame.GetProcessMsg()->GetText(), L"任务下载中...");
      EXPECT_EQ(frame.GetProcessMsg()->GetDuration(), 7000u);
    }
    Stop();
  }
}

TEST_F(ServerTasks, AnOpenChooserTakesTheListAndNothingIsProposed) {
  DataServer server(
      {SendStep(TaskList({Task("one", 24, 1), Task("two", 26, 2)})), SendStep(Config(7))});
  CMainFrame& frame = StartOnline(server);
  CDlgChoseProj chooser(&frame);
  ClearMessageBoxScript();
  ASSERT_TRUE(PumpUntil(frame, [&] { return frame.GetReportInterval() == 7; }));
  // The offered task; the other, not on the device, is not listed.
  ASSERT_EQ(chooser.GetNewList()->GetItemCount(), 1);
  EXPECT_EQ(chooser.GetNewList()->GetItemText(0, 0), L"one");
  EXPECT_EQ(chooser.GetDownloadedList()->GetItemCount(), 0);
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(ServerTasks, ATaskNamedLikeTheOpenProjectIsRequestedOnlyAfterYes) {
  DataServer server;
  CMainFrame& frame = StartOnline(server);
  ASSERT_TRUE(CreateProject(frame, L"任务一"));
  ClearMessageBoxScript();
  QueueMessageBoxAnswer(IDNO);
  frame.RequestTaskDownload(L"任务一");
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, L"该任务名称与当前打开的工程名称相同，是否下载并覆盖？");
  ASSERT_TRUE(Flush(frame, server));
  EXPECT_TRUE(Requested(server).empty());

  QueueMessageBoxAnswer(IDYES);
  frame.RequestTaskDownload(L"任务一");
  ASSERT_TRUE(PumpUntil(frame, [&] { return !Requested(server).empty(); }));
  EXPECT_EQ(Requested(server), (std::vector<std::string>{Gbk(L"任务一")}));
  // Another name asks nothing; an empty one and a link not logged in send nothing.
  frame.RequestTaskDownload(L"任务二");
  frame.RequestTaskDownload(L"");
  frame.GetServerLink().setLog(false);
  frame.RequestTaskDownload(L"任务三");
  frame.GetServerLink().setLog(true);
  ASSERT_TRUE(Flush(frame, server));
  EXPECT_EQ(Requested(server), (std::vector<std::string>{Gbk(L"任务一"), Gbk(L"任务二")}));
  EXPECT_EQ(ShownMessageBoxes().size(), 2u);
}

// The simulator serves a folder of tasks, the sample's one of each kind:
// the chooser lists them with their kinds, each download brings its task,
// opened for its work, and a name that is no task of the folder gets no
// answer.
TEST_F(ServerTasks, TheSimulatorListsAndSendsTheTasksOfItsFolder) {
  const fs::path tasks = Path("server-tasks");
  fs::create_directories(tasks);
  std::string error;
  ASSERT_TRUE(sample_tasks::Make(tasks.string(), error)) << error;
  DataServer server({}, {}, R"({"task_dir": ")" + tasks.string() + R"("})");
  CMainFrame& frame = StartOnline(server);
  const struct {
    const wchar_t* name;
    const wchar_t* kind;
    int taskType;
  } cases[] = {
      {sample_tasks::kCollectionName, L"采集任务", 1},
      {sample_tasks::kInspectionName, L"巡检任务", 2},
      {sample_tasks::kRepairName, L"抢修任务", 3},
      {sample_tasks::kMeterName, L"抄表任务", 4},
  };
  {
    CDlgChoseProj chooser(&frame);
    frame.RequestTaskList();
    ASSERT_TRUE(PumpUntil(frame, [&] { return chooser.GetNewList()->GetItemCount() == 4; }));
    std::map<std::wstring, std::wstring> listed;
    for (int row = 0; row < 4; ++row)
      listed[chooser.GetNewList()->GetItemText(row, 0)] = chooser.GetNewList()->GetItemText(row, 1);
    for (const auto& c : cases) EXPECT_EQ(listed[c.name], c.kind);
  }
  CWorkspaceMgr& workspace = *frame.GetView()->GetWorkspaceMgr();
  for (const auto& c : cases) {
    SCOPED_TRACE(Geo_ToUTF8(c.name));
    frame.RequestTaskDownload(c.name);
    ASSERT_TRUE(PumpUntil(frame, [&] {
      Geo_string open;
      workspace.GetProjectName(open);
      return open == c.name;
    }));
    EXPECT_EQ(workspace.GetTaskType(), c.taskType);
    EXPECT_EQ(frame.GetProcessMsg()->GetText(), L"任务下载成功！    ");
  }
  for (const wchar_t* name : {L"没有的任务", L".."}) frame.RequestTaskDownload(name);
  // The simulator logs a request once it answered it.
  ASSERT_TRUE(PumpUntil(frame, [&] { return Requested(server).size() == 6; }));
  int contents = 0;
  for (const std::string& line : server.logLines())
    if (ombrix_test::JsonField(line, "dir") == "out" && ombrix_test::JsonField(line, "type") == "7")
      ++contents;
  EXPECT_EQ(contents, 4);
}

// The simulator numbers a task by the kind its project's settings file
// names, as the program's task table does: each kind it lists reaches the
// chooser as that kind, and a number of no kind as the first row's.
TEST_F(ServerTasks, TheSimulatorNumbersEachTaskKindAsTheTaskTable) {
  std::map<std::wstring, std::wstring> expected;  // task: the kind's name
  const fs::path tasks = Path("server-tasks");
  const auto addTask = [&](int projectNumber) {
    const std::string name = "kind" + std::to_string(projectNumber);
    fs::create_directories(tasks / name);
    std::ofstream(tasks / name / (name + ".xml"))
        << R"(<?xml version="1.0" encoding="gb2312" standalone="yes" ?>)"
        << "<proj_setting><gps_projection><task_type>" << projectNumber
        << "</task_type></gps_projection></proj_setting>\n";
    expected[std::wstring(name.begin(), name.end())] =
        TaskTypeRowOf(TaskTypeOfProjectNumber(projectNumber)).name;
  };
  for (const TaskTypeRow& row : kTaskTypes) addTask(row.type);
  addTask(int(std::size(kTaskTypes)) + 1);
  DataServer server({}, {}, R"({"task_dir": ")" + tasks.string() + R"("})");
  CMainFrame& frame = StartOnline(server);
  CDlgChoseProj chooser(&frame);
  frame.RequestTaskList();
  const int count = int(expected.size());
  ASSERT_TRUE(PumpUntil(frame, [&] { return chooser.GetNewList()->GetItemCount() == count; }));
  std::map<std::wstring, std::wstring> listed;
  for (int row = 0; row < count; ++row)
    listed[chooser.GetNewList()->GetItemText(row, 0)] = chooser.GetNewList()->GetItemText(row, 1);
  EXPECT_EQ(listed, expected);
}

// Every path below `folder` with its contents ("/" for a folder).
std::map<fs::path, std::string> Snapshot(const fs::path& folder) {
  std::map<fs::path, std::string> tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    tree[entry.path()] = entry.is_directory() ? "/" : ReadFile(entry.path());
  return tree;
}

// A backup database holding one row not yet sent, made by the sqlite3 tool.
void MakeUnsentBackup(const fs::path& folder, const std::string& name) {
  fs::create_directories(folder / name);
  const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
      {"sqlite3", (folder / name / (name + ".bak")).string()},
      "create table BACKUP_GATHER(dataid TEXT,layername TEXT, geoid TEXT,ledgerid TEXT, "
      "distype TEXT, gpstime TEXT,picturenames TEXT);"
      "insert into BACKUP_GATHER values('l_1_0_5','l','1','0','0','5','');");
  ASSERT_EQ(run.status, 0) << run.errors;
}

TEST_F(ServerTasks, ATaskIsStoredOpenedAndAnswered) {
  const ProjectFiles projectFiles = FilesOfNewProject(L"任务一", {});
  ASSERT_FALSE(projectFiles.empty());
  const struct {
    const char* name;
    const wchar_t* requested;  // the download asked for
    std::string task;
    std::vector<std::uint8_t> files;
    std::uint32_t result;  // 0: no answer
    const wchar_t* notice;
    const char* storedFile;  // below the projects folder, null: none
  } cases[] = {
      {"a project", L"任务一", Gbk(L"任务一"), FileBlock(projectFiles), 25, L"任务下载成功！    ",
       nullptr},
      {"files that are no project", L"任务二", Gbk(L"任务二"), FileBlock({{"readme.txt", "text"}}),
       23, L"任务打开失败！    ", "任务二/readme.txt"},
      {"a name with a separator", L"../x", "../x", FileBlock({{"readme.txt", "text"}}), 22,
       L"任务解析失败！    ", nullptr},
      {"a name that is not GBK", L"任务三", "\xFF\x41", FileBlock({{"readme.txt", "text"}}), 22,
       L"任务解析失败！    ", nullptr},
      {"no files", L"任务四", Gbk(L"任务四"), {}, 0, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataServer server(
        {R"({"wait_type": 6})", SendStep(TaskContent(c.task, c.files)), SendStep(Config(7))});
    CMainFrame& frame = StartOnline(server);
    const fs::path projects = ProjectsFolder(frame);
    // Cleaning: a folder without unsent records goes, one with them stays,
    // and so does the open project's.
    fs::create_directories(projects / "old");
    std::ofstream(projects / "old" / "old.xml") << "x";
    std::ofstream(projects / "loose.txt") << "x";
    fs::remove_all(projects / "kept");
    MakeUnsentBackup(projects, "kept");
    ASSERT_TRUE(CreateProject(frame, L"opened"));
    frame.RequestTaskDownload(c.requested);

    ASSERT_TRUE(PumpUntil(frame, [&] { return frame.GetReportInterval() == 7; }));
    ASSERT_TRUE(Flush(frame, server));
    const std::vector<std::string> answers = FramesOfType(server, 8);
    if (c.result == 0) {
      EXPECT_TRUE(answers.empty());
      EXPECT_TRUE(fs::exists(projects / "old"));
      Stop();
      continue;
    }
    ASSERT_EQ(answers.size(), 1u);
    const std::vector<std::uint8_t> answer = FrameBytes(answers[0]);
    ASSERT_EQ(answer.size(), 147u);
    EXPECT_EQ(TextAt(answer, 13, 128), c.task);
    EXPECT_EQ(U32At(answer, 13 + 128), c.result);
    EXPECT_EQ(frame.GetProcessMsg()->GetText(), c.notice);
    EXPECT_EQ(frame.GetProcessMsg()->GetDuration(), 3000u);
    Geo_string open;
    frame.GetView()->GetWorkspaceMgr()->GetProjectName(open);
    // Opening closes the project that was open, also when it fails.
    const std::map<std::uint32_t, Geo_string> openAfter = {
        {25, L"任务一"}, {23, L""}, {22, L"opened"}};
    EXPECT_EQ(open, openAfter.at(c.result));
    if (c.storedFile) {
      EXPECT_TRUE(fs::exists(projects / c.storedFile));
    }
    if (c.result != 22) {
      EXPECT_FALSE(fs::exists(projects / "old"));
      EXPECT_FALSE(fs::exists(projects / "loose.txt"));
      EXPECT_TRUE(fs::exists(projects / "kept" / "kept.bak"));
      EXPECT_TRUE(fs::exists(projects / "opened"));
    }
    EXPECT_FALSE(fs::exists(projects.parent_path() / "x"));
    Stop();
  }
}

TEST_F(ServerTasks, AProjectHoldingUnsentRecordsIsNeverOverwrittenByADownload) {
  const std::string task = Gbk(L"任务五");
  const std::string taskXml = Gbk(L"任务五.xml");
  const std::wstring refusal = L"该任务的工程中尚有未发送的数据，不能重新下载！";
  // The server's copy arrives for a download asked for before the
  // project's records were handed in.
  DataServer server({R"({"wait_type": 6})",
                     SendStep(TaskContent(task, FileBlock({{taskXml, "server copy"}}))),
                     SendStep(Config(7))});
  CMainFrame& frame = StartOnline(server);
  frame.RequestTaskDownload(L"任务五");
  const fs::path folder = ProjectsFolder(frame) / Geo_ToUTF8(L"任务五");
  MakeUnsentBackup(ProjectsFolder(frame), Geo_ToUTF8(L"任务五"));
  const fs::path projectFile = folder / Geo_ToUTF8(L"任务五.xml");
  std::ofstream(projectFile) << "user copy";
  ClearMessageBoxScript();
  ASSERT_TRUE(PumpUntil(frame, [&] { return frame.GetReportInterval() == 7; }));
  ASSERT_TRUE(Flush(frame, server));
  const std::vector<std::string> answers = FramesOfType(server, 8);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(U32At(FrameBytes(answers[0]), 13 + 128), 22u);
  EXPECT_EQ(frame.GetProcessMsg()->GetText(), refusal);
  // Asked for again: refused with the way on, nothing requested. The
  // records go out only while their project is open, so the way starts
  // there unless it is the open one; no question about overwriting it.
  ASSERT_TRUE(CreateProject(frame, L"任务六"));
  MakeUnsentBackup(ProjectsFolder(frame), Geo_ToUTF8(L"任务六"));
  const struct {
    const wchar_t* task;
    std::wstring text;
  } refused[] = {
      {L"任务五",
       refusal + L"请先打开该任务，在任务管理的“数据发送”页核查，数据发送完毕后再下载。"},
      {L"任务六", refusal + L"请先在任务管理的“数据发送”页核查，数据发送完毕后再下载。"},
  };
  for (const auto& c : refused) {
    ClearMessageBoxScript();
    frame.RequestTaskDownload(c.task);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, c.text);
  }
  ASSERT_TRUE(Flush(frame, server));
  // Only the download asked for before the records.
  EXPECT_EQ(Requested(server), std::vector<std::string>{task});
  std::ifstream in(projectFile);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "user copy");
  EXPECT_EQ(
      ombrix_test::RunProgram({"sqlite3", (folder / (Geo_ToUTF8(L"任务五") + ".bak")).string(),
                               "select count(*) from BACKUP_GATHER"})
          .output,
      "1\n");
}

// A task closed at the office while records saved in it wait: the chooser
// lists it among the downloaded tasks, it opens from there and its records
// reach the server, each once; the first list after that with another
// project open moves its folder to the completed tasks.
TEST_F(ServerTasks, ATaskNoLongerListedStaysListedUntilItsRecordsAreSentThenMoves) {
  std::multiset<std::uint32_t> saved;
  fs::path backup;
  {
    // Saved without the server, then the program ends.
    WriteWorkingMode(1);
    CMainFrame& frame = Start();
    backup = OpenUploadProject(frame);
    ASSERT_FALSE(backup.empty());
    for (int n = 1; n <= 3; ++n) saved.insert(SaveUploadLine(frame, "r" + std::to_string(n), n));
    ASSERT_EQ(saved.count(0), 0u);
    ASSERT_TRUE(CreateProject(frame, L"乙"));
    Stop();
  }
  const fs::path completed =
      backup.parent_path().parent_path().parent_path() / "ProjectNetCompleted" / "P1" / "P1.xml";
  // The server lists 乙 only: P1 was closed at the office.
  DataServer server({}, {},
                    R"({"upload_result": 30, "task_list": [{"name": "乙", "type": 1, )"
                    R"("state": 25, "text1": ""}]})");
  CMainFrame& frame = StartNetwork(server);
  CMapComm& link = frame.GetServerLink();
  ASSERT_TRUE(link.connSvr(L"127.0.0.1", server.port(), false));
  SendLoginData(&link, kCommServerId, 1, LoginRecord(L"survey01", L"field-pass"));
  ASSERT_TRUE(PumpUntil(frame, [&] { return link.isLog(); }));
  const auto chooseDownloaded = [&](const std::wstring& name) {
    CDlgChoseProj chooser(&frame);
    chooser.show();
    EXPECT_TRUE(PumpUntil(frame, [&] { return chooser.GetStatusText() == L"没有新任务！"; }));
    const CListCtrlCl& list = *chooser.GetDownloadedList();
    std::vector<std::wstring> listed;
    for (int row = 0; row < list.GetItemCount(); ++row) listed.push_back(list.GetItemText(row, 0));
    const auto row = std::find(listed.begin(), listed.end(), name);
    if (row == listed.end()) return listed;
    TapRow(chooser, CDlgChoseProj::IDC_LIST_DOWNLOADED, int(row - listed.begin()));
    static_cast<QPushButton*>(chooser.GetDlgItem(CDlgChoseProj::IDC_BUTTON_CHOOSE))->click();
    EXPECT_EQ(chooser.result(), 1);
    return listed;
  };
  const auto openName = [&] {
    Geo_string name;
    frame.GetView()->GetWorkspaceMgr()->GetProjectName(name);
    return name;
  };

  ClearMessageBoxScript();
  EXPECT_EQ(chooseDownloaded(L"P1"), (std::vector<std::wstring>{L"乙", L"P1"}));
  EXPECT_EQ(openName(), L"P1");
  ASSERT_TRUE(PumpUntil(frame, [&] { return AllGatherRecordsConfirmed(frame, backup); }));
  EXPECT_EQ(ArrivedFeatureIds(server.logLines()), saved);
  EXPECT_FALSE(fs::exists(completed));

  // Sent: 乙 opened, and the next list moves P1.
  EXPECT_EQ(chooseDownloaded(L"乙"), (std::vector<std::wstring>{L"乙"}));
  EXPECT_EQ(openName(), L"乙");
  EXPECT_EQ(chooseDownloaded(L""), (std::vector<std::wstring>{L"乙"}));
  EXPECT_FALSE(fs::exists(backup.parent_path()));
  EXPECT_TRUE(fs::exists(completed));
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

// What a download must never do: content nobody asked for, a block with a
// record's length past its end and a block cut short are answered 22 and
// write nothing. The open project of the same name stays open and as it
// was, and nothing of the projects folder is cleaned.
TEST_F(ServerTasks, ContentNotAskedForOrNotWholeIsRefusedAndWritesNothing) {
  const std::vector<std::uint8_t> whole = FileBlock(FilesOfNewProject(L"任务一", {}));
  ASSERT_FALSE(whole.empty());
  std::vector<std::uint8_t> damaged = whole;
  // A record of 1000 bytes, 11 of them there: "a.txt", 0, "x".
  for (const int byte : {0xE8, 0x03, 0x00, 0x00, 0x61, 0x2E, 0x74, 0x78, 0x74, 0x00, 0x78})
    damaged.push_back(std::uint8_t(byte));
  const std::vector<std::uint8_t> cut(whole.begin(), whole.end() - 10);
  const struct {
    const char* name;
    bool requested;
    std::vector<std::uint8_t> files;
  } cases[] = {{"not asked for", false, whole}, {"damaged", true, damaged}, {"cut", true, cut}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> script = {SendStep(TaskContent(Gbk(L"任务一"), c.files)),
                                       SendStep(Config(7))};
    if (c.requested) script.insert(script.begin(), R"({"wait_type": 6})");
    DataServer server(script);
    CMainFrame& frame = StartOnline(server);
    const fs::path projects = ProjectsFolder(frame);
    fs::create_directories(projects / "old");
    std::ofstream(projects / "old" / "old.xml") << "x";
    std::ofstream(projects / "loose.txt") << "x";
    ASSERT_TRUE(CreateProject(frame, L"任务一"));
    const std::map<fs::path, std::string> before = Snapshot(projects);
    ClearMessageBoxScript();
    if (c.requested) {
      QueueMessageBoxAnswer(IDYES);
      frame.RequestTaskDownload(L"任务一");
    }
    EXPECT_EQ(AnswerResults(frame, server), std::vector<std::uint32_t>{22});
    EXPECT_EQ(frame.GetProcessMsg()->GetText(), L"任务解析失败！    ");
    Geo_string open;
    frame.GetView()->GetWorkspaceMgr()->GetProjectName(open);
    EXPECT_EQ(open, L"任务一");
    EXPECT_EQ(Snapshot(projects), before);
    Stop();
  }
}

// A request is answered by one content: the same content sent again is
// refused, and the task stays as the first one stored it.
TEST_F(ServerTasks, ContentIsTakenOnceForARequest) {
  const ProjectFiles files = FilesOfNewProject(L"任务二", {});
  ProjectFiles again = files;
  again.emplace_back("again.txt", "sent again");
  DataServer server({R"({"wait_type": 6})", SendStep(TaskContent(Gbk(L"任务二"), FileBlock(files))),
                     SendStep(TaskContent(Gbk(L"任务二"), FileBlock(again))), SendStep(Config(7))});
  CMainFrame& frame = StartOnline(server);
  frame.RequestTaskDownload(L"任务二");
  EXPECT_EQ(AnswerResults(frame, server), (std::vector<std::uint32_t>{25, 22}));
  EXPECT_FALSE(fs::exists(ProjectsFolder(frame) / Geo_ToUTF8(L"任务二") / "again.txt"));
}

// A layer of the task that does not load is told by name, as everywhere a
// project opens; the task opens without it.
TEST_F(ServerTasks, ALayerOfADownloadedTaskThatDoesNotLoadIsToldByName) {
  ProjectFiles files = FilesOfNewProject(L"任务七", {workspace_test::Item(L"线路", 3)});
  const std::string layer = Gbk(L"线路.");
  ASSERT_EQ(std::erase_if(files, [&](const auto& file) { return file.first.starts_with(layer); }),
            3u);
  DataServer server({R"({"wait_type": 6})", SendStep(TaskContent(Gbk(L"任务七"), FileBlock(files))),
                     SendStep(Config(7))});
  CMainFrame& frame = StartOnline(server);
  ClearMessageBoxScript();
  frame.RequestTaskDownload(L"任务七");
  EXPECT_EQ(AnswerResults(frame, server), std::vector<std::uint32_t>{25});
  std::vector<std::wstring> texts;
  for (const Geo_MessageBoxRecord& box : ShownMessageBoxes()) texts.push_back(box.text);
  EXPECT_EQ(texts, std::vector<std::wstring>{
                       L"图层 \"线路\" 加载失败！\r\n请检查图层文件是否存在、坐标系统是否匹配！"});
}

}  // namespace
}  // namespace program_test
