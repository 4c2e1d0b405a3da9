// The task and project chooser in the program started off screen in the
// network working mode, logged in to the data-server simulator, which
// answers every task-list query with the list its options give; the task
// folders are those of the program's temporary data root.

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "dialog_tidiness.h"
#include "geo_path.h"
#include "list_texts.h"
#include "peer_program.h"
#include "server_fixture.h"
#include "task_dialogs/dlg_chose_proj.h"
#include "task_list_options.h"
#include "ui/list_ctrl_cl.h"
#include "ui/message_box.h"
#include "ui_pictures.h"
#include "workspace_fixture.h"

namespace program_test {
namespace {

using Rows = std::vector<std::pair<std::wstring, std::wstring>>;  // name, type name

// Pairs follow the order of the list, so comparing them checks the order of the rows as well as
// their texts.
Rows RowsOf(const CListCtrlCl& list) {
  Rows rows;
  for (int row = 0; row < list.GetItemCount(); ++row)
    rows.emplace_back(list.GetItemText(row, 0), list.GetItemText(row, 1));
  return rows;
}

// One entry per row, so a comparison also fails when the number of rows differs.
std::vector<bool> ChecksOf(const CListCtrlCl& list) {
  std::vector<bool> checks;
  for (int row = 0; row < list.GetItemCount(); ++row) checks.push_back(list.GetCheck(row));
  return checks;
}

// Every path below `root` with its contents (folders: "/"), but those below
// the folders `skipped`.
std::map<fs::path, std::string> Snapshot(const fs::path& root,
                                         const std::vector<fs::path>& skipped) {
  std::map<fs::path, std::string> tree;
  // A range-based loop would hide the iterator, which is needed to call disable_recursion_pending:
  // a skipped folder is neither recorded nor entered. The map sorts by path, so two snapshots
  // compare equal whatever order the file system lists its entries in.
  for (auto entry = fs::recursive_directory_iterator(root);
       entry != fs::recursive_directory_iterator(); ++entry) {
    if (std::find(skipped.begin(), skipped.end(), entry->path()) != skipped.end()) {
      entry.disable_recursion_pending();
      continue;
    }
    std::ifstream in(entry->path(), std::ios::binary);
    tree[entry->path()] =
        entry->is_directory() ? "/" : std::string(std::istreambuf_iterator<char>(in), {});
  }
  return tree;
}

// Makes the missing parent folders and replaces a file that exists, which lets a test spoil a
// project file in place. The temporary stream is closed at the end of its statement, so the bytes
// are written out before the program looks at the file.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that is missing reads as empty text, so comparing with non-empty contents also proves
// that the file exists.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string U8(const Geo_string& text) { return Geo_ToUTF8(text); }

// What the chooser tests share. A test starts a server with its task list and the program on it,
// puts the task folders in place, and opens the chooser last, because the answer to its query is
// sorted against the folders found then. Taps and presses go through the real widgets, and the
// outcome is read from the lists, the folders and the frames the server received.
class ChoseProj : public ServerTest {
 protected:
  // Asked of the program's global data on each call, so the tests use it after the program has
  // been started.
  fs::path DataRoot() const {
    Geo_string root;
    int type = 0;
    CGlobalData::GetInstance()->GetDataRoot(root, type);
    return fs::path(U8(root));
  }
  fs::path Downloads() const { return DataRoot() / "NetProject"; }
  fs::path Completed() const { return DataRoot() / "ProjectNetCompleted"; }
  // A task folder holding its project file of `taskType`.
  void PutTask(const std::string& name, int taskType) const {
    // The type is in the project file's numbering, which differs from the server's: 3 in this file
    // shows as "抢修任务", for which the server sends 4. The name occurs in the path alone, so the
    // text stays plain ASCII and agrees with the encoding it declares.
    WriteFile(Downloads() / name / (name + ".xml"),
              "<?xml version=\"1.0\" encoding=\"gb2312\"?><proj_setting><gps_projection>"
              "<task_type>" +
                  std::to_string(taskType) + "</task_type></gps_projection></proj_setting>");
  }
  // The chooser opened, its query answered (status 2).
  std::unique_ptr<CDlgChoseProj> OpenAnswered(CMainFrame& frame) {
    // Showing the chooser starts its query; the wait lasts until the status text is no longer the
    // waiting one. Any other text ends it, a timeout message included, so the tests go on to check
    // the lists themselves. The frame must be logged in for a query to go out.
    auto chooser = std::make_unique<CDlgChoseProj>(&frame);
    chooser->show();
    EXPECT_TRUE(PumpUntil(frame, [&] { return chooser->GetStatusText() != L"正在查询...."; }));
    return chooser;
  }
  static void Press(CDialog& dialog, int id) {
    static_cast<QPushButton*>(dialog.GetDlgItem(id))->click();
  }
  static void Tap(CListCtrlCl& list, int row) {
    // A row is tapped in the middle of its second column. For -1 the point lies 3 pixels above the
    // lower edge of the viewport, which is beside the rows as long as they do not fill the list.
    const QPoint at = row >= 0 ? list.visualRect(list.model()->index(row, 1)).center()
                               : QPoint(20, list.viewport()->height() - 3);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
  }
  static std::vector<std::wstring> Boxes() {
    // The texts are copied before the script is cleared. A test that scripts an answer therefore
    // queues it after this call.
    std::vector<std::wstring> texts;
    for (const Geo_MessageBoxRecord& box : ShownMessageBoxes()) texts.push_back(box.text);
    ClearMessageBoxScript();
    return texts;
  }
  // Task names (GBK) asked for by type-6 requests: the field after the
  // request's first word.
  static std::vector<std::string> Requested(const DataServer& server) {
    // Names come in the order of the requests, as the bytes sent. strnlen stops at the field's 128
    // bytes because a name that fills the field has no terminating zero; the string copies the
    // bytes out of `frame`, which ends with the pass.
    std::vector<std::string> names;
    for (const std::string& line : FramesOfType(server, 6)) {
      const std::vector<std::uint8_t> frame =
          ombrix_test::BytesOfHex(ombrix_test::JsonField(line, "hex"));
      const char* name = reinterpret_cast<const char*>(frame.data()) + 13 + 4;
      names.emplace_back(name, strnlen(name, 128));
    }
    return names;
  }
};

// How the second number of a task decides its place: 24 puts it among the offered tasks, 25 among
// the downloaded ones provided its project file is on the device, and 27 in neither list. In the
// third case the server lists 丙, whose folder is missing, while the device holds 丁, which the
// server does not list; both lists stay empty. The status counts the offered tasks alone.
TEST_F(ChoseProj, TheServersListIsSortedIntoNewAndDownloadedTasks) {
  const struct {
    const char* name;
    std::vector<Task> tasks;
    std::vector<std::pair<std::string, int>> onDevice;  // task folders with their type
    Rows offered;
    Rows downloaded;
    const wchar_t* status;
  } cases[] = {
      {"new and never listed",
       {{"甲", 2, 24}, {"乙", 2, 27}},
       {},
       {{L"甲", L"巡检任务"}},
       {},
       L"共有1个新任务！"},
      {"downloaded with its project file",
       {{"丙", 4, 25}},
       {{"丙", 2}},
       {},
       {{L"丙", L"抢修任务"}},
       L"没有新任务！"},
      {"downloaded without it", {{"丙", 4, 25}}, {{"丁", 2}}, {}, {}, L"没有新任务！"},
      {"the server's numbering of types",
       {{"A", 2, 24}, {"B", 4, 24}, {"C", 5, 24}, {"D", 3, 24}},
       {},
       {{L"A", L"巡检任务"}, {L"B", L"抢修任务"}, {L"C", L"抄表任务"}, {L"D", L"采集任务"}},
       {},
       L"共有4个新任务！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataServer server({}, {}, TaskListOptions(c.tasks));
    CMainFrame& frame = StartOnline(server);
    // The program folder is the test's: the cases before left their tasks.
    fs::remove_all(Downloads());
    for (const auto& [name, type] : c.onDevice) PutTask(name, type);
    auto chooser = OpenAnswered(frame);
    EXPECT_EQ(RowsOf(*chooser->GetNewList()), c.offered);
    EXPECT_EQ(RowsOf(*chooser->GetDownloadedList()), c.downloaded);
    EXPECT_EQ(chooser->GetStatusText(), c.status);
    // Opening the chooser sends one query, not one per list.
    ASSERT_EQ(FramesOfType(server, 3).size(), 1u);
    // The chooser is a child of the frame, and a Qt parent deletes its children. It has to go
    // before the program is stopped, or the unique_ptr would delete it a second time.
    chooser.reset();
    Stop();
  }
}

TEST_F(ChoseProj, NamesThatAreNoPlainFolderNameAreNotListedAndMoveNothing) {
  // Two bytes per character hold in the server's GBK encoding, giving 64 * 2 = 128 bytes. Such a
  // name leaves no room for a terminating zero, and the expected row shows that reading it stops
  // after the 64th character.
  std::string fullName;  // 64 characters of two bytes: the whole field
  for (int i = 0; i < 64; ++i) fullName += "任";
  DataServer server({}, {},
                    TaskListOptions({{"../x", 1, 24},
                                     {"a/b", 1, 24},
                                     {"x\\\\y", 1, 24},
                                     {"", 1, 24},
                                     {"a\\u0001b", 1, 24},
                                     {"..", 1, 25},
                                     {fullName, 1, 24, "zzz"}}));
  CMainFrame& frame = StartOnline(server);
  // Local project files whose names would name the data root or the
  // download folder itself.
  WriteFile(Downloads() / "t" / "...xml", "x");
  WriteFile(Downloads() / "t" / ".xml", "x");
  const fs::path top(folder.path());
  // Taken after the local files are written and before the chooser opens, so a difference can come
  // only from handling the list. The two task folders are left out, since moving between them is
  // allowed; anything that lands elsewhere under the test's folder shows up.
  const auto before = Snapshot(top, {Downloads(), Completed()});
  auto chooser = OpenAnswered(frame);
  EXPECT_EQ(RowsOf(*chooser->GetNewList()), (Rows{{std::wstring(64, L'任'), L"采集任务"}}));
  EXPECT_TRUE(RowsOf(*chooser->GetDownloadedList()).empty());
  EXPECT_EQ(Snapshot(top, {Downloads(), Completed()}), before);
  // The list does not name folder t, yet it is not moved: without ".xml" its files give ".." and
  // an empty name, neither of them a plain folder name.
  EXPECT_TRUE(fs::exists(Downloads() / "t" / "...xml"));
}

TEST_F(ChoseProj, TaskFoldersTheServerNoLongerListsAsDownloadedAreMovedToTheCompletedFolder) {
  DataServer server({}, {},
                    TaskListOptions({{"留", 1, 25}, {"新", 1, 24}, {"弃", 1, 21}, {"退", 1, 27}}));
  CMainFrame& frame = StartOnline(server);
  ASSERT_TRUE(CreateProject(frame, L"开"));  // the open project, listed by no one
  // 留 is listed with 25 and stays. 新, 弃 and 退 are listed with other numbers and 旧 is not listed,
  // so these four move. 存 is not listed either but stays for its waiting record, and 同 moves
  // except for the one file whose place is taken.
  for (const char* name : {"留", "新", "弃", "退", "旧", "存", "同"}) PutTask(name, 1);
  WriteFile(Downloads() / "旧" / "layers" / "a.db", "layer");
  // A repair record the server has not confirmed, in the backup database.
  const ombrix_test::ProgramRun backup = ombrix_test::RunProgram(
      {"sqlite3", (Downloads() / "存" / "存.bak").string()},
      "create table BACKUP_REPAIR(dataid TEXT); insert into BACKUP_REPAIR values('r_7');");
  ASSERT_EQ(backup.status, 0) << backup.errors;
  // The completed folder holds a file of the same path already.
  WriteFile(Completed() / "同" / "同.xml", "kept");
  // Read before the chooser opens, to show afterwards that the copy left behind is unchanged.
  const std::string ownCopy = ReadFile(Downloads() / "同" / "同.xml");
  WriteFile(Downloads() / "同" / "notes.txt", "notes");

  auto chooser = OpenAnswered(frame);
  for (const char* moved : {"新", "弃", "退", "旧"}) {
    SCOPED_TRACE(moved);
    EXPECT_FALSE(fs::exists(Downloads() / moved));
    EXPECT_TRUE(fs::exists(Completed() / moved / (std::string(moved) + ".xml")));
  }
  // A file in a subfolder arrives with its contents, so the move covers the whole tree and not
  // just the project file.
  EXPECT_EQ(ReadFile(Completed() / "旧" / "layers" / "a.db"), "layer");
  for (const char* stays : {"留", "开", "存"}) {
    SCOPED_TRACE(stays);
    EXPECT_TRUE(fs::exists(Downloads() / stays / (std::string(stays) + ".xml")));
    EXPECT_FALSE(fs::exists(Completed() / stays));
  }
  EXPECT_TRUE(fs::exists(Downloads() / "存" / "存.bak"));
  // Both copies of the file keep their contents; the rest moved.
  EXPECT_EQ(ReadFile(Completed() / "同" / "同.xml"), "kept");
  EXPECT_EQ(ReadFile(Downloads() / "同" / "同.xml"), ownCopy);
  EXPECT_EQ(ReadFile(Completed() / "同" / "notes.txt"), "notes");
  EXPECT_FALSE(fs::exists(Downloads() / "同" / "notes.txt"));
  // The task whose record waits is listed, so that it can be opened and
  // its record sent.
  EXPECT_EQ(RowsOf(*chooser->GetDownloadedList()),
            (Rows{{L"留", L"采集任务"}, {L"存", L"采集任务"}}));
}

// Whatever the list says of a task whose folder holds a record the server
// has not confirmed, it is listed once among the downloaded tasks (typed
// by the server when it lists the task as downloaded, else by its project
// file) and never offered, and its folder stays; once the record is sent,
// the folder goes as any other.
TEST_F(ChoseProj, ATaskWhoseRecordsWaitIsListedAsDownloadedWhateverTheServerSays) {
  // The project file of 存 says 3, "抢修任务". The server's 4 means the same type, so the closed and
  // offered cases cannot tell which source was used; the case listed as downloaded can, because
  // the server sends 5 there and the row reads "抄表任务".
  const struct {
    const char* name;
    std::vector<Task> tasks;
    bool recordWaits;
    Rows offered;
    Rows downloaded;
  } cases[] = {
      {"no longer listed", {{"乙", 1, 25}}, true, {}, {{L"乙", L"采集任务"}, {L"存", L"抢修任务"}}},
      {"closed",
       {{"存", 4, 21}, {"乙", 1, 25}},
       true,
       {},
       {{L"乙", L"采集任务"}, {L"存", L"抢修任务"}}},
      {"never listed", {{"存", 4, 27}}, true, {}, {{L"存", L"抢修任务"}}},
      {"offered anew",
       {{"新", 1, 24}, {"存", 4, 24}},
       true,
       {{L"新", L"采集任务"}},
       {{L"存", L"抢修任务"}}},
      {"listed as downloaded", {{"存", 5, 25}}, true, {}, {{L"存", L"抄表任务"}}},
      {"its record sent", {{"乙", 1, 25}}, false, {}, {{L"乙", L"采集任务"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataServer server({}, {}, TaskListOptions(c.tasks));
    CMainFrame& frame = StartOnline(server);
    // Both folders are emptied, as an earlier case leaves 存 in one of them and the checks below
    // ask which one holds it.
    fs::remove_all(Downloads());
    fs::remove_all(Completed());
    PutTask("乙", 1);
    PutTask("存", 3);
    // The backup database and its table are made in each case and only the row differs, so the
    // outcome depends on the waiting record and not on the presence of the database.
    const ombrix_test::ProgramRun backup = ombrix_test::RunProgram(
        {"sqlite3", (Downloads() / "存" / "存.bak").string()},
        std::string("create table BACKUP_REPAIR(dataid TEXT);") +
            (c.recordWaits ? "insert into BACKUP_REPAIR values('r_7');" : ""));
    ASSERT_EQ(backup.status, 0) << backup.errors;
    auto chooser = OpenAnswered(frame);
    EXPECT_EQ(RowsOf(*chooser->GetNewList()), c.offered);
    EXPECT_EQ(RowsOf(*chooser->GetDownloadedList()), c.downloaded);
    // The two checks are opposites: the project file has to be in exactly one of the two folders.
    EXPECT_EQ(fs::exists(Downloads() / "存" / "存.xml"), c.recordWaits);
    EXPECT_EQ(fs::exists(Completed() / "存" / "存.xml"), !c.recordWaits);
    chooser.reset();
    Stop();
  }
}

// StartNetwork runs the program in the network mode without logging in, so the types here can come
// from the project files alone: 2, 3, 4 and 7 give the four type names. Pressing the query button
// brings a message, leaves the status as it was and sends nothing to the server.
TEST_F(ChoseProj, LoggedOutItListsTheTasksOnTheDeviceAndCannotQuery) {
  DataServer server;
  CMainFrame& frame = StartNetwork(server);
  PutTask("巡", 2);
  PutTask("修", 3);
  PutTask("表", 4);
  PutTask("采", 7);
  ClearMessageBoxScript();
  CDlgChoseProj chooser(&frame);
  chooser.show();
  EXPECT_EQ(chooser.GetStatusText(), L"尚未登录，无法获知任务信息！");
  Rows rows = RowsOf(*chooser.GetDownloadedList());
  // Both sides are sorted because the order in which the folders are found on the device is not
  // part of what is tested.
  std::sort(rows.begin(), rows.end());
  Rows expected = {
      {L"巡", L"巡检任务"}, {L"修", L"抢修任务"}, {L"表", L"抄表任务"}, {L"采", L"采集任务"}};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rows, expected);
  EXPECT_TRUE(RowsOf(*chooser.GetNewList()).empty());
  Press(chooser, CDlgChoseProj::IDC_BUTTON_QUERY);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"尚未登录到服务器！"});
  EXPECT_EQ(chooser.GetStatusText(), L"尚未登录，无法获知任务信息！");
  EXPECT_TRUE(FramesOfType(server, 3).empty());
}

TEST_F(ChoseProj, AnUnansweredQueryTimesOutAndALateListIsStillShown) {
  DataServer server({}, {}, TaskListOptions({{"迟", 1, 24}}));
  CMainFrame& frame = StartOnline(server);
  CDlgChoseProj chooser(&frame);
  chooser.show();  // the query waits in the link until the server pump runs
  const HWND window = chooser.GetSafeHwnd();
  // The timer is fired by hand, so no real time passes. After 34 ticks the query still counts as
  // running, the 35th reports the timeout, and one more leaves that message unchanged.
  for (int tick = 1; tick <= 34; ++tick) ASSERT_TRUE(FireTimerForTest(window, 1));
  EXPECT_EQ(chooser.GetStatusText(), L"正在查询....");
  ASSERT_TRUE(FireTimerForTest(window, 1));
  EXPECT_EQ(chooser.GetStatusText(), L"查询超时,请检查连接状态！");
  ASSERT_TRUE(FireTimerForTest(window, 1));
  EXPECT_EQ(chooser.GetStatusText(), L"查询超时,请检查连接状态！");

  // The server is pumped here for the first time since the chooser opened, so its answer arrives
  // after the timeout. It still fills the list and replaces the timeout message.
  ASSERT_TRUE(PumpUntil(frame, [&] { return chooser.GetNewList()->GetItemCount() == 1; }));
  EXPECT_EQ(chooser.GetStatusText(), L"共有1个新任务！");
  // "查询" asks again and waits anew.
  Press(chooser, CDlgChoseProj::IDC_BUTTON_QUERY);
  EXPECT_EQ(chooser.GetStatusText(), L"正在查询....");
  // The count includes the query sent on opening, so 2 means that the button sent one more.
  ASSERT_TRUE(PumpUntil(frame, [&] { return FramesOfType(server, 3).size() == 2; }));
}

TEST_F(ChoseProj, ATapChecksOneRowOfBothLists) {
  DataServer server(
      {}, {},
      TaskListOptions({{"新一", 1, 24}, {"新二", 1, 24}, {"旧一", 1, 25}, {"旧二", 1, 25}}));
  CMainFrame& frame = StartOnline(server);
  PutTask("旧一", 1);
  PutTask("旧二", 1);
  auto chooser = OpenAnswered(frame);
  CListCtrlCl& downloaded = *chooser->GetDownloadedList();
  CListCtrlCl& offered = *chooser->GetNewList();
  // The taps build on each other. Offered row 1 takes the check from row 0, downloaded row 1 takes
  // it from the other list, and a second tap on the same row removes it. Then downloaded row 0 is
  // checked, and a tap on the empty part of the offered list clears it although it is in the other
  // list. The last two do the same the other way round.
  const struct {
    CListCtrlCl* list;
    int row;  // -1: beside the rows
    std::vector<bool> downloaded;
    std::vector<bool> offered;
  } taps[] = {
      {&offered, 0, {false, false}, {true, false}},
      {&offered, 1, {false, false}, {false, true}},
      {&downloaded, 1, {false, true}, {false, false}},
      {&downloaded, 1, {false, false}, {false, false}},
      {&downloaded, 0, {true, false}, {false, false}},
      {&offered, -1, {false, false}, {false, false}},
      {&offered, 1, {false, false}, {false, true}},
      {&downloaded, -1, {false, false}, {false, false}},
  };
  int step = 0;
  for (const auto& tap : taps) {
    SCOPED_TRACE(step++);
    Tap(*tap.list, tap.row);
    EXPECT_EQ(ChecksOf(downloaded), tap.downloaded);
    EXPECT_EQ(ChecksOf(offered), tap.offered);
  }
}

TEST_F(ChoseProj, ChoosingOpensADownloadedTaskOrRequestsANewOne) {
  DataServer server({}, {}, TaskListOptions({{"新", 1, 24}, {"甲", 1, 25}, {"乙", 1, 25}}));
  CMainFrame& frame = StartOnline(server);
  ASSERT_TRUE(CreateProject(frame, L"甲"));
  ASSERT_TRUE(CreateProject(frame, L"乙"));  // open: 乙
  CWorkspaceMgr& workspace = *frame.GetView()->GetWorkspaceMgr();
  // Asks the workspace anew at each use, since the open project changes between the blocks.
  const auto openName = [&] {
    Geo_string name;
    workspace.GetProjectName(name);
    return name;
  };
  ClearMessageBoxScript();

  // The open project: nothing is opened again (its file could not be).
  {
    auto chooser = OpenAnswered(frame);
    EXPECT_EQ(static_cast<QLineEdit*>(chooser->GetDlgItem(CDlgChoseProj::IDC_EDIT_CURRENT))->text(),
              QString("乙"));
    ASSERT_EQ(RowsOf(*chooser->GetDownloadedList()),
              (Rows{{L"甲", L"采集任务"}, {L"乙", L"采集任务"}}));
    WriteFile(Downloads() / "乙" / "乙.xml", "no project");
    Tap(*chooser->GetDownloadedList(), 1);
    Press(*chooser, CDlgChoseProj::IDC_BUTTON_CHOOSE);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(chooser->result(), 1);
    EXPECT_EQ(openName(), L"乙");
  }
  // Another downloaded task is opened.
  {
    // The chooser is opened again for each choice, because a successful choice ends the dialog.
    // Row 0 is 甲, the project that was closed when 乙 was created.
    auto chooser = OpenAnswered(frame);
    Tap(*chooser->GetDownloadedList(), 0);
    Press(*chooser, CDlgChoseProj::IDC_BUTTON_CHOOSE);
    EXPECT_EQ(chooser->result(), 1);
    EXPECT_EQ(openName(), L"甲");
  }
  // A new task is asked for.
  {
    auto chooser = OpenAnswered(frame);
    Tap(*chooser->GetNewList(), 0);
    Press(*chooser, CDlgChoseProj::IDC_BUTTON_CHOOSE);
    EXPECT_EQ(chooser->result(), 1);
    // The dialog ends before the request has reached the server, so the frame is pumped until it
    // arrives. The name is compared in GBK, as it travels.
    ASSERT_TRUE(PumpUntil(frame, [&] { return !Requested(server).empty(); }));
    EXPECT_EQ(Requested(server), std::vector<std::string>{Gbk(L"新")});
  }
  EXPECT_TRUE(Boxes().empty());
}

// A layer of the chosen task that does not load is told by name, as
// everywhere a project opens; the task opens without it.
TEST_F(ChoseProj, ALayerOfTheChosenTaskThatDoesNotLoadIsToldByName) {
  DataServer server({}, {}, TaskListOptions({{"甲", 1, 25}}));
  CMainFrame& frame = StartOnline(server);
  CWorkspaceMgr& workspace = *frame.GetView()->GetWorkspaceMgr();
  std::vector<Geo_string> errors;
  ASSERT_TRUE(workspace.CreateProject(L"甲", workspace_test::Gauss117(),
                                      {workspace_test::Item(L"线路", 3)}, {}, errors));
  // Creating 乙 makes it the open project, so that choosing 甲 has to load its layers from the
  // files, which are deleted next.
  ASSERT_TRUE(CreateProject(frame, L"乙"));  // open: 乙
  for (const char* extension : {".db", ".gdx", ".gdt"})
    ASSERT_TRUE(fs::remove(Downloads() / "甲" / (U8(L"线路") + extension)));
  auto chooser = OpenAnswered(frame);
  // Cleared after the chooser has opened, so the boxes checked below belong to the choice alone.
  ClearMessageBoxScript();
  Tap(*chooser->GetDownloadedList(), 0);
  Press(*chooser, CDlgChoseProj::IDC_BUTTON_CHOOSE);
  Geo_string open;
  workspace.GetProjectName(open);
  EXPECT_EQ(open, L"甲");
  EXPECT_EQ(Boxes(),
            std::vector<std::wstring>{
                L"图层 \"线路\" 加载失败！\r\n请检查图层文件是否存在、坐标系统是否匹配！"});
}

TEST_F(ChoseProj, ADownloadedTaskWhoseFileIsGoneIsAskedForAgainOnlyAfterYes) {
  DataServer server({}, {}, TaskListOptions({{"丢", 1, 25}}));
  CMainFrame& frame = StartOnline(server);
  PutTask("丢", 1);
  auto chooser = OpenAnswered(frame);
  ASSERT_EQ(chooser->GetDownloadedList()->GetItemCount(), 1);
  // Removed after the list is filled: had the file been missing earlier, the task would not be
  // listed and there would be no row to tap.
  fs::remove(Downloads() / "丢" / "丢.xml");
  Tap(*chooser->GetDownloadedList(), 0);
  ClearMessageBoxScript();
  QueueMessageBoxAnswer(IDNO);
  Press(*chooser, CDlgChoseProj::IDC_BUTTON_CHOOSE);
  EXPECT_EQ(Boxes(),
            std::vector<std::wstring>{L"该任务已被下载，但在本地找不到工程文件，是否重新下载？"});
  EXPECT_TRUE(chooser->isVisible());

  // Answering no left the dialog open and the row checked, so the second press needs no new tap.
  QueueMessageBoxAnswer(IDYES);
  Press(*chooser, CDlgChoseProj::IDC_BUTTON_CHOOSE);
  EXPECT_FALSE(chooser->isVisible());
  EXPECT_EQ(chooser->result(), 1);
  ASSERT_TRUE(PumpUntil(frame, [&] { return !Requested(server).empty(); }));
  EXPECT_EQ(Requested(server), std::vector<std::string>{Gbk(L"丢")});
}

// One offered task and no check brings the message; with both lists empty there is nothing to ask
// for and no box appears. The dialog stays open in both cases.
TEST_F(ChoseProj, WithoutACheckedRowItAsksForOneWhenThereAreRows) {
  const struct {
    std::vector<Task> tasks;
    std::vector<std::wstring> boxes;
  } cases[] = {{{{"有", 1, 24}}, {L"请选择一个工程！"}}, {{}, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tasks.size());
    DataServer server({}, {}, TaskListOptions(c.tasks));
    CMainFrame& frame = StartOnline(server);
    auto chooser = OpenAnswered(frame);
    ClearMessageBoxScript();
    Press(*chooser, CDlgChoseProj::IDC_BUTTON_CHOOSE);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_TRUE(chooser->isVisible());
    chooser.reset();
    Stop();
  }
}

// The chooser as the task manager's page: its end reaches the manager and
// the menu that opened it.
TEST_F(ChoseProj, AsAPageItEndsItsDialogAndTheirOpener) {
  const struct {
    int button;
    int result;
  } cases[] = {{CDlgChoseProj::IDC_BUTTON_CHOOSE, 1}, {CDlgChoseProj::IDC_BUTTON_CANCEL, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    DataServer server({}, {}, TaskListOptions({{"页", 1, 24}}));
    CMainFrame& frame = StartOnline(server);
    {
      // The page sits in a plain widget, as it does in the tab sheet, so its end has to pass a
      // parent that is no dialog to reach the manager and the opener. The objects are destroyed in
      // reverse order, children before their parents, and the block ends before the program is
      // stopped.
      CDialog opener(1, &frame);
      CDialog manager(2, &opener);
      QWidget sheet(&manager);
      CDlgChoseProj page(&sheet, CDlgChoseProj::kPageTemplateId);
      for (CDialog* dialog : std::initializer_list<CDialog*>{&opener, &manager, &page})
        dialog->show();
      ASSERT_TRUE(PumpUntil(frame, [&] { return page.GetNewList()->GetItemCount() == 1; }));
      Tap(*page.GetNewList(), 0);
      Press(page, c.button);
      for (CDialog* dialog : std::initializer_list<CDialog*>{&opener, &manager, &page}) {
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), c.result);
      }
      // The frame is the opener's parent and stays visible: the chain of ends stops at the
      // outermost dialog.
      EXPECT_TRUE(frame.isVisible());
    }
    Stop();
  }
}

// The parameter picks the screen: false is 240 by 320 pixels, true is 480 by 640.
class ChoseProjLayout : public ChoseProj, public ::testing::WithParamInterface<bool> {};

TEST_P(ChoseProjLayout, FitsTheScreen) {
  DataServer server(
      {}, {},
      TaskListOptions({{"配电线路巡检任务", 2, 24}, {"水表抄表任务", 5, 24}, {"管网抢修", 4, 25}}));
  CMainFrame& frame = StartOnline(server, GetParam() ? QSize(480, 640) : QSize(240, 320));
  // Puts the project file of the task listed with 25 on the device; without it the downloaded list
  // would be empty in the layout check and the picture.
  ASSERT_TRUE(CreateProject(frame, L"管网抢修"));
  auto chooser = OpenAnswered(frame);
  EXPECT_EQ(chooser->size(), AssumedScreenSize());
  Tap(*chooser->GetNewList(), 1);
  ExpectTidy(*chooser, CDlgChoseProj::IDC_LIST_NEW);
  for (const CListCtrlCl* list : {chooser->GetDownloadedList(), chooser->GetNewList()})
    EXPECT_GE(WholeRowsShown(*list), 3);
  SaveUiPicture(OnScreen(*chooser), "task-chooser-" + Resolution(GetParam()));
}

// More offered tasks than the list shows: its scroll bar lies over no
// type, and the types' column ends inside the list.
TEST_P(ChoseProjLayout, AFullListKeepsItsTypesClearOfTheScrollBar) {
  std::vector<Task> tasks;
  for (int i = 1; i <= 12; ++i) tasks.push_back({"巡检任务" + std::to_string(i), 2, 24});
  DataServer server({}, {}, TaskListOptions(tasks));
  CMainFrame& frame = StartOnline(server, GetParam() ? QSize(480, 640) : QSize(240, 320));
  auto chooser = OpenAnswered(frame);
  const CListCtrlCl& offered = *chooser->GetNewList();
  ASSERT_EQ(offered.GetItemCount(), 12);
  // The bar becomes visible once the list has been laid out, and the viewport narrows with it, so
  // measuring earlier could pass without testing anything.
  ASSERT_TRUE(PumpUntil(frame, [&] { return offered.verticalScrollBar()->isVisible(); }));
  // The left edge of the type column plus its width is its right edge, which may not lie beyond
  // the viewport, the part of the list beside the scroll bar.
  EXPECT_LE(offered.columnViewportPosition(1) + offered.columnWidth(1),
            offered.viewport()->width());
  ExpectTidy(*chooser, CDlgChoseProj::IDC_LIST_NEW);
  SaveUiPicture(OnScreen(*chooser), "task-chooser-full-" + Resolution(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Screens, ChoseProjLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
}  // namespace program_test
