// The program on a card that fills up or turns read-only under it (the
// card's stand-in of test/support/card_faults stands between every write
// of this process and the C library): features saved through the
// attribute dialog's OK, the user's messages, and what reaches the
// data-server simulator once the card takes writes again, in the same run
// or, after the program ended with its backup read-only (a child process),
// in the next one.

#include <dlfcn.h>
#include <sys/wait.h>

#include <map>
#include <set>

#include "card_faults.h"
#include "carto_exports.h"
#include "geo_path.h"
#include "self_child.h"
#include "stores/backup_copy_file.h"
#include "task_dialogs/dlg_chose_proj.h"
#include "task_frames.h"
#include "temp_folder.h"
#include "ui/message_box.h"
#include "upload/backup_copy.h"
#include "upload_project.h"
#include "wait_until.h"
#include "workspace/card_space.h"

namespace program_test {
namespace {

constexpr const wchar_t* kSaveFailed = L"保存失败！";

bool Shown(const wchar_t* text) {
  for (const Geo_MessageBoxRecord& box : ShownMessageBoxes())
    if (box.text == text) return true;
  return false;
}

const char* const kChildFolderVariable = "CARD_FAULTS_PROGRAM_DIR";
const char* const kChildPortVariable = "CARD_FAULTS_SERVER_PORT";
constexpr const char* kProgressFile = "card-progress.txt";
constexpr int kSavedReadOnly = 5;

// A line of the child's progress file.
void Progress(const char* folder, const std::string& line) {
  std::ofstream(std::filesystem::path(folder) / kProgressFile, std::ios::app) << line << "\n";
}

// The backup database of P1 in the program folder's projects.
std::filesystem::path UploadBackup(CMainFrame& frame) {
  Geo_string projects;
  frame.GetView()->GetWorkspaceMgr()->GetProjectsFolder(projects);
  return std::filesystem::path(projects.toWString()) / "P1" / "P1.bak";
}

// While it lives, the card of `project` fills up at once after the
// layer's row of a save committed, before the backup's row: the feature is
// saved, its backup row refused.
class CardFullAfterTheLayersRow {
 public:
  explicit CardFullAfterTheLayersRow(const std::string& project) {
    s_project = project;
    m_engine = dlopen("libcarto_ce.so", RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(m_engine, nullptr);
    if (m_engine)
      m_setHook =
          reinterpret_cast<decltype(&set_WriteStepHook)>(dlsym(m_engine, "set_WriteStepHook"));
    EXPECT_NE(m_setHook, nullptr);
    if (m_setHook)
      m_setHook([](const char* step) {
        if (std::string(step) == "row committed") CardFaults_SetFreeSpace(s_project.c_str(), 0);
      });
  }
  ~CardFullAfterTheLayersRow() {
    if (m_setHook) m_setHook(nullptr);
    if (m_engine) dlclose(m_engine);
  }
  CardFullAfterTheLayersRow(const CardFullAfterTheLayersRow&) = delete;
  CardFullAfterTheLayersRow& operator=(const CardFullAfterTheLayersRow&) = delete;

 private:
  static inline std::string s_project;
  void* m_engine = nullptr;
  decltype(&set_WriteStepHook) m_setHook = nullptr;
};

// The program on P1 of the parent's program folder, its backup file
// read-only from the opening: saves lines, then ends through its exit.
TEST(CardFaultsChild, SavesWithTheBackupReadOnlyAndEnds) {
  const char* folder = std::getenv(kChildFolderVariable);
  if (!folder) GTEST_SKIP() << "started by CardFaults only";
  const std::filesystem::path progress = std::filesystem::path(folder) / kProgressFile;
  setenv("OMBRIX_PROGRAM_DIR", folder, 1);
  CGlobalData::DestroyInstance();
  CKel_MapperApp app;
  ASSERT_TRUE(app.InitInstance(QSize(240, 320)));
  CMainFrame& frame = *app.GetMainWnd();
  CWorkspaceMgr* workspace = frame.GetView()->GetWorkspaceMgr();
  std::vector<Geo_string> errors;
  ASSERT_TRUE(workspace->OpenProject(L"P1", errors));
  CardFaults_SetReadOnly(UploadBackup(frame).c_str());
  frame.GetUploadQueue().Open(workspace);
  for (int n = 0; n < kSavedReadOnly; ++n) {
    const std::uint32_t id = SaveUploadLine(frame, "r" + std::to_string(n), n);
    ASSERT_NE(id, 0u);
    std::ofstream(progress, std::ios::app) << "saved " << id << "\n";
  }
  ClearMessageBoxScript();
  app.OnAppExit();
  ASSERT_EQ(app.GetMainWnd(), nullptr);
  // Only the exit's own question: no record waited in memory alone.
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  std::ofstream(progress, std::ios::app) << "ended\n";
}

// The program on P1 of the parent's program folder, logging in to the
// parent's server: saves lines; then its backup file fails under it (every
// write refused, which SQLite answers as an I/O error, not as a read-only
// file) and it saves more, sends all it holds, saves more logged out, and
// ends through its exit.
TEST(CardFaultsChild, SavesAsItsOpenBackupFailsAndEnds) {
  const char* folder = std::getenv(kChildFolderVariable);
  const char* port = std::getenv(kChildPortVariable);
  if (!folder || !port) GTEST_SKIP() << "started by CardFaults only";
  CKel_MapperApp app;
  CMainFrame* const frame = StartUploadingChild(app, folder, std::atoi(port));
  ASSERT_NE(frame, nullptr);
  CDataBackupSender& sender = frame->GetUploadQueue();
  int label = 0;
  const auto save = [&](const wchar_t* told) {
    ClearMessageBoxScript();
    ++label;
    const std::uint32_t id = SaveUploadLine(*frame, "f" + std::to_string(label), label);
    ASSERT_NE(id, 0u);
    Progress(folder, "saved " + std::to_string(id));
    ASSERT_EQ(ShownMessageBoxes().size(), told ? 1u : 0u);
    if (told) {
      EXPECT_EQ(ShownMessageBoxes()[0].text, told);
    }
  };
  for (int n = 0; n < 2; ++n) save(nullptr);
  CardFaults_SetReadOnly(UploadBackup(*frame).c_str());
  for (int n = 0; n < 3; ++n) save(CDataBackupSender::kRowInCopy);
  // Logged in, every record goes out and is confirmed.
  CMapComm& link = frame->GetServerLink();
  ASSERT_TRUE(Eventually([&] {
    FireTimerForTest(frame->GetSafeHwnd(), CMainFrame::kTimerServer);
    return link.isLog() && sender.Pending().empty();
  }));
  link.setLog(false);
  // Tried again since, the backup opened for reading only.
  for (int n = 0; n < 2; ++n) save(CDataBackupSender::kRowInCopyReadOnly);
  ClearMessageBoxScript();
  app.OnAppExit();
  ASSERT_EQ(app.GetMainWnd(), nullptr);
  // Only the exit's own question: no record waited in memory alone.
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  Progress(folder, "ended");
}

class CardFaults : public ServerTest {
 protected:
  void TearDown() override {
    CardFaults_Clear();
    ServerTest::TearDown();
  }

  // By remark, the features the layer holds with their geometry, and their
  // ids.
  static std::map<std::string, std::uint32_t> Held(CMainFrame& frame) {
    std::map<std::string, std::uint32_t> held;
    const auto lines = ReadUploadLines(*frame.GetView()->GetWorkspaceMgr());
    for (const HeldUploadLine& line : lines ? lines->lines : std::vector<HeldUploadLine>{})
      held[line.whole ? line.remark : "not whole: " + line.remark] = std::uint32_t(line.id);
    return held;
  }

  // The ids of the whole added-feature records the server took, as often
  // as it took each.
  static std::multiset<std::uint32_t> Arrived(const DataServer& server) {
    std::multiset<std::uint32_t> arrived;
    for (const std::string& line : server.logLines())
      if (IsWholeRecord(line))
        arrived.insert(std::uint32_t(std::stoul(ombrix_test::JsonField(line, "geoId"))));
    return arrived;
  }

  // The backup's rows of the feature.
  static std::string Rows(const std::filesystem::path& backup, std::uint32_t id) {
    return BackupSql(backup,
                     "select count(*) from BACKUP_GATHER where geoid='" + std::to_string(id) + "'");
  }

  // P1 open in the frame's workspace and upload queue, with a line saved
  // while the card, the program folder's as well, was full: its row lives
  // in memory only. P1's backup database; empty when something failed.
  std::filesystem::path OpenWithARowInMemoryAlone(CMainFrame& frame) {
    const std::filesystem::path backup = OpenUploadProject(frame);
    if (backup.empty()) return {};
    const std::string card = folder.path();
    const CardFullAfterTheLayersRow cardFull(card);
    CardFaults_SetFreeSpace(card.c_str(), 1 << 20);
    return SaveUploadLine(frame, "m0", 0) != 0 ? backup : std::filesystem::path();
  }

  // P1 made in the network working mode by a program that ended again; its
  // backup database's path, empty when something failed.
  std::filesystem::path MakeUploadProject() {
    WriteWorkingMode(1);
    const std::filesystem::path backup = OpenUploadProject(Start());
    Stop();
    return backup;
  }

  // Runs the child tests of `filter` on this program folder (its server at
  // `port`, none for 0) to their end; the ids its progress file says it
  // saved, once it says it ended.
  std::multiset<std::uint32_t> RunChild(const std::string& filter, int port = 0) {
    const ChildLog childLog{Path("child.log")};
    // The child's engine binding loads the engine from its program folder.
    std::error_code error;
    std::filesystem::create_symlink(std::filesystem::path(OMBRIX_BIN_DIR) / "libcarto_ce.so",
                                    Path("libcarto_ce.so"), error);
    std::filesystem::remove(Path(kProgressFile), error);
    setenv(kChildFolderVariable, folder.path().c_str(), 1);
    if (port != 0) setenv(kChildPortVariable, std::to_string(port).c_str(), 1);
    const pid_t child = StartSelfChild(filter, childLog.log);
    unsetenv(kChildFolderVariable);
    unsetenv(kChildPortVariable);
    std::multiset<std::uint32_t> saved;
    EXPECT_GT(child, 0);
    int status = -1;
    if (child <= 0 ||
        !ombrix_test::WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; },
                                std::chrono::seconds(120)))
      return saved;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::vector<std::string> progress = ReadLines(Path(kProgressFile));
    EXPECT_FALSE(progress.empty());
    if (progress.empty() || progress.back() != "ended") return saved;
    for (const std::string& line : progress)
      if (line.rfind("saved ", 0) == 0) saved.insert(std::uint32_t(std::stoul(line.substr(6))));
    return saved;
  }

  // The program started again, online, with P1 open in its workspace and
  // upload queue.
  CMainFrame& OpenOnline(const DataServer& server) {
    CMainFrame& frame = StartOnline(server);
    std::vector<Geo_string> errors;
    EXPECT_TRUE(frame.GetView()->GetWorkspaceMgr()->OpenProject(L"P1", errors));
    frame.GetUploadQueue().Open(frame.GetView()->GetWorkspaceMgr());
    // Logged in: the sender thread looks at its queues at once.
    frame.GetUploadQueue().OnLoggedIn();
    return frame;
  }

  // Each record saved arrives once, and P1's backup holds nothing more.
  static ::testing::AssertionResult ArriveOnce(CMainFrame& frame, const DataServer& server,
                                               const std::multiset<std::uint32_t>& saved) {
    const std::filesystem::path backup = UploadBackup(frame);
    if (PumpUntil(frame, [&] {
          return Arrived(server) == saved &&
                 BackupSql(backup, "select count(*) from BACKUP_GATHER") == "0";
        }))
      return ::testing::AssertionSuccess();
    std::string text = "arrived ";
    for (const std::uint32_t id : Arrived(server)) text += std::to_string(id) + " ";
    text += "| saved ";
    for (const std::uint32_t id : saved) text += std::to_string(id) + " ";
    return ::testing::AssertionFailure()
           << text << "| rows " << BackupSql(backup, "select geoid from BACKUP_GATHER");
  }
};

// The card that holds the project a room too small for a save, room after
// room in steps of 600 bytes: each save is either made or said failed for
// the full card. Then saves made whole in the layer, the card filled up
// at once after the layer's row committed, before the backup's row: each
// is said not backed up yet.
TEST_F(CardFaults, EveryFeatureIsSavedAndSentOnceOrSaidNotSavedAndAbsent) {
  DataServer server({}, {}, R"({"upload_result":30})");
  CMainFrame& frame = StartOnline(server);
  const std::filesystem::path backup = OpenUploadProject(frame);
  ASSERT_FALSE(backup.empty());
  const std::string project = backup.parent_path().string();
  std::map<std::string, std::uint32_t> saved;  // by remark
  int label = 0;
  // A save, reported made or failed: what it left behind matches.
  const auto save = [&](bool rowRefused) {
    const std::string remark = "f" + std::to_string(++label);
    SCOPED_TRACE(remark);
    ClearMessageBoxScript();
    const std::uint32_t id = SaveUploadLine(frame, remark, label);
    if (Shown(kSaveFailed)) {
      EXPECT_TRUE(Shown(kCardFullText));
      return false;
    }
    EXPECT_NE(id, 0u);
    saved[remark] = id;
    EXPECT_EQ(Rows(backup, id), rowRefused ? "0" : "1");
    EXPECT_EQ(Shown(CDataBackupSender::kRowInCopyCardFull), rowRefused);
    return true;
  };
  int failed = 0;
  for (int room = 10200; room < 15000; room += 600) {
    CardFaults_SetFreeSpace(project.c_str(), room);
    failed += !save(false);
  }
  EXPECT_GT(failed, 0);
  EXPECT_LT(failed, 8);

  {
    const CardFullAfterTheLayersRow cardFull(project);
    for (int n = 0; n < 3; ++n) {
      CardFaults_SetFreeSpace(project.c_str(), 1 << 20);
      EXPECT_TRUE(save(true));
    }
  }
  EXPECT_EQ(Held(frame), saved);

  // Room again: every row is written and sent, and confirmed.
  CardFaults_Clear();
  std::multiset<std::uint32_t> expected;
  for (const auto& [remark, id] : saved) expected.insert(id);
  ASSERT_TRUE(PumpUntil(frame,
                        [&] {
                          return Arrived(server) == expected &&
                                 BackupSql(backup, "select count(*) from BACKUP_GATHER") == "0";
                        }))
      << "arrived " << Arrived(server).size() << " of " << expected.size() << ": " << [&] {
           std::string text;
           for (const std::uint32_t id : Arrived(server)) text += std::to_string(id) + " ";
           text += "| saved ";
           for (const std::uint32_t id : expected) text += std::to_string(id) + " ";
           return text + "| rows " + BackupSql(backup, "select geoid from BACKUP_GATHER");
         }();
  EXPECT_EQ(BackupSql(backup, "select count(*) from BACKUP_GATHER_EDIT"), "0");

  // Closed and opened again: the layer holds what was saved, whole.
  Stop();
  CMainFrame& again = Start();
  std::vector<Geo_string> errors;
  ASSERT_TRUE(again.GetView()->GetWorkspaceMgr()->OpenProject(L"P1", errors));
  EXPECT_EQ(Held(again), saved);
}

// The backup file, or the whole card, read-only when the project opens:
// said at the opening and at each row refused; the rows are written once
// the card takes writes again, and each record arrives once.
TEST_F(CardFaults, AReadOnlyBackupIsSaidAndItsRowsAreQueuedOnceItIsWritable) {
  const struct {
    const char* kind;
    bool wholeCard;
  } cases[] = {{"backup file read-only", false}, {"card read-only", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    DataServer server({}, {}, R"({"upload_result":30})");
    CMainFrame& frame = StartNetwork(server);
    const std::filesystem::path backup = OpenUploadProject(frame);
    ASSERT_FALSE(backup.empty());
    const std::filesystem::path readOnly = c.wholeCard ? backup.parent_path() : backup;
    CardFaults_SetReadOnly(readOnly.c_str());
    ClearMessageBoxScript();
    frame.GetUploadQueue().Open(frame.GetView()->GetWorkspaceMgr());
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, CDataBackupSender::kBackupReadOnly);

    std::multiset<std::uint32_t> saved;
    for (int n = 0; n < 3; ++n) {
      ClearMessageBoxScript();
      const std::uint32_t id = SaveUploadLine(frame, "r" + std::to_string(n), n);
      if (c.wholeCard) {
        // The layer on the card takes nothing either.
        EXPECT_TRUE(Shown(kSaveFailed));
        continue;
      }
      EXPECT_FALSE(Shown(kSaveFailed));
      ASSERT_EQ(ShownMessageBoxes().size(), 1u);
      EXPECT_EQ(ShownMessageBoxes()[0].text, CDataBackupSender::kRowInCopyReadOnly);
      saved.insert(id);
    }
    EXPECT_EQ(BackupSql(backup, "select count(*) from BACKUP_GATHER"), "0");

    // Writable again, still logged out: the rows are written.
    CardFaults_Clear();
    ASSERT_TRUE(PumpUntil(frame, [&] {
      return BackupSql(backup, "select count(*) from BACKUP_GATHER") ==
             std::to_string(saved.size());
    }));
    // Logged in: each record arrives once and is confirmed.
    CMapComm& link = frame.GetServerLink();
    ASSERT_TRUE(link.connSvr(L"127.0.0.1", server.port(), false));
    link.setLog(true);
    frame.GetUploadQueue().OnLoggedIn();
    ASSERT_TRUE(PumpUntil(frame, [&] {
      return Arrived(server) == saved &&
             BackupSql(backup, "select count(*) from BACKUP_GATHER") == "0";
    }));
    EXPECT_EQ(BackupSql(backup, "select count(*) from BACKUP_GATHER_EDIT"), "0");
    Stop();
    std::filesystem::remove_all(backup.parent_path());
  }
}

// Ended through its exit while its backup file only read (a child), the
// program leaves the rows it could not write where its next start finds
// them: started again with the backup writable, it writes them there and
// the server receives each record once.
TEST_F(CardFaults, RecordsSavedWhileTheBackupOnlyReadOutliveTheProgramsEnd) {
  const std::filesystem::path backup = MakeUploadProject();
  ASSERT_FALSE(backup.empty());
  const std::multiset<std::uint32_t> saved =
      RunChild("CardFaultsChild.SavesWithTheBackupReadOnlyAndEnds");
  ASSERT_EQ(saved.size(), std::size_t{kSavedReadOnly});
  EXPECT_EQ(BackupSql(backup, "select count(*) from BACKUP_GATHER"), "0");

  // Started again, the card writable: the rows reach the backup at the
  // project's opening, and each record the server once.
  DataServer server({}, {}, R"({"upload_result":30})");
  CMainFrame& frame = OpenOnline(server);
  EXPECT_EQ(BackupSql(backup, "select count(*) from BACKUP_GATHER"),
            std::to_string(kSavedReadOnly));
  EXPECT_TRUE(ArriveOnce(frame, server, saved));
  EXPECT_FALSE(std::filesystem::exists(Path("BackupCopies")) &&
               !std::filesystem::is_empty(Path("BackupCopies")));
}

// The backup file fails while the project is open: what the child saves
// from then on goes into the backup's copy, which begins empty as the
// backup cannot be read any more, and what it sends and the server
// confirms meanwhile is noted there. Started again with the card sound,
// the copy joins the backup: records still unsent arrive, and none that
// arrived before comes again.
TEST_F(CardFaults, RecordsSavedAsTheOpenBackupFailsArriveOnce) {
  ASSERT_FALSE(MakeUploadProject().empty());
  DataServer server({}, {}, R"({"upload_result":30})");
  const std::multiset<std::uint32_t> saved =
      RunChild("CardFaultsChild.SavesAsItsOpenBackupFailsAndEnds", server.port());
  ASSERT_EQ(saved.size(), 7u);
  EXPECT_EQ(Arrived(server).size(), 5u);
  EXPECT_TRUE(ArriveOnce(OpenOnline(server), server, saved));
  EXPECT_TRUE(!std::filesystem::exists(Path("BackupCopies")) ||
              std::filesystem::is_empty(Path("BackupCopies")));
}

// What becomes of a project whose unsent records the child left in its
// backup's copy alone (its backup read-only from the opening on), before
// the program starts again online and opens it: cleaned after a task's
// download, tidied by the task chooser, moved away and back, its copy
// taken but left behind, or its copy damaged. Each record saved arrives
// once, and the crew is told what it must know.
TEST_F(CardFaults, RecordsLeftInTheBackupsCopyArriveOnce) {
  namespace fs = std::filesystem;
  const fs::path backup = MakeUploadProject();
  ASSERT_FALSE(backup.empty());
  const std::multiset<std::uint32_t> saved =
      RunChild("CardFaultsChild.SavesWithTheBackupReadOnlyAndEnds");
  ASSERT_EQ(saved.size(), std::size_t{kSavedReadOnly});
  const fs::path copy = Geo_PathToNative(BackupCopyPath(Geo_PathFromNative(backup.string())));
  ASSERT_TRUE(fs::exists(copy));
  // The program folder as the child left it, put back for each case.
  const ombrix_test::TempFolder left;
  fs::copy(folder.path(), left.path(),
           fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  const fs::path projects = backup.parent_path().parent_path();

  const struct {
    const char* name;
    // Between the child and the last start; more records saved, if any.
    std::function<void(std::multiset<std::uint32_t>& saved)> then;
  } cases[] = {
      {"a task downloaded, the projects folder cleaned",
       [&](std::multiset<std::uint32_t>&) {
         DataServer server(
             {R"({"wait_type": 6})",
              SendStep(TaskContent(Gbk(L"任务一"), FileBlock({{"readme.txt", "text"}}))),
              SendStep(Config(7))});
         CMainFrame& frame = StartOnline(server);
         frame.RequestTaskDownload(L"任务一");
         ASSERT_TRUE(PumpUntil(frame, [&] { return !FramesOfType(server, 8).empty(); }));
         EXPECT_TRUE(fs::exists(projects / Geo_ToUTF8(L"任务一")));
         EXPECT_TRUE(fs::exists(backup));
       }},
      {"the task chooser's tidy, the server listing P1 no more",
       [&](std::multiset<std::uint32_t>&) {
         DataServer server(
             {SendStep(TaskList({Task(Gbk(L"任务一"), 24, 1)})), SendStep(Config(7))});
         CMainFrame& frame = StartOnline(server);
         CDlgChoseProj chooser(&frame);
         ASSERT_TRUE(PumpUntil(frame, [&] { return frame.GetReportInterval() == 7; }));
         EXPECT_TRUE(fs::exists(backup));
       }},
      {"the project moved away and back",
       [&](std::multiset<std::uint32_t>&) {
         const fs::path away = projects.parent_path() / "P1-away";
         fs::rename(backup.parent_path(), away);
         CMainFrame& frame = Start();
         ClearMessageBoxScript();
         ASSERT_TRUE(CreateProject(frame, L"P2"));
         frame.GetUploadQueue().Open(frame.GetView()->GetWorkspaceMgr());
         Geo_string told;
         told.format(kCopyLeftBehind, L"P1",
                     Geo_PathFromNative(backup.parent_path().string()).c_str(), kSavedReadOnly,
                     Geo_PathFromNative(copy.string()).c_str());
         ASSERT_EQ(ShownMessageBoxes().size(), 1u);
         EXPECT_EQ(ShownMessageBoxes()[0].text, told.toWString());
         EXPECT_TRUE(fs::exists(copy));
         Stop();
         fs::rename(away, backup.parent_path());
       }},
      {"the copy taken, its folder read-only, more records saved",
       [&](std::multiset<std::uint32_t>& more) {
         CardFaults_SetReadOnly(copy.parent_path().c_str());
         CMainFrame& frame = Start();
         std::vector<Geo_string> errors;
         ASSERT_TRUE(frame.GetView()->GetWorkspaceMgr()->OpenProject(L"P1", errors));
         frame.GetUploadQueue().Open(frame.GetView()->GetWorkspaceMgr());
         EXPECT_EQ(BackupSql(backup, "select count(*) from BACKUP_GATHER"),
                   std::to_string(kSavedReadOnly));
         for (int n = 0; n < 2; ++n) more.insert(SaveUploadLine(frame, "t" + std::to_string(n), n));
         Stop();
         CardFaults_Clear();
         EXPECT_TRUE(fs::exists(copy));
       }},
      {"the copy damaged",
       [&](std::multiset<std::uint32_t>&) {
         // A page of a table without rows overwritten: every record can
         // still be read, the copy is no sound database, and no record is
         // said to be lost.
         const int page = std::stoi(BackupSql(copy, "pragma page_size"));
         const int root = std::stoi(
             BackupSql(copy, "select rootpage from sqlite_master where name='BACKUP_GATHER_EDIT'"));
         {
           std::fstream file(copy, std::ios::in | std::ios::out | std::ios::binary);
           file.seekp(std::streamoff(root - 1) * page);
           file << std::string(std::size_t(page), '\x5a');
         }
         CMainFrame& frame = Start();
         std::vector<Geo_string> errors;
         ASSERT_TRUE(frame.GetView()->GetWorkspaceMgr()->OpenProject(L"P1", errors));
         ClearMessageBoxScript();
         frame.GetUploadQueue().Open(frame.GetView()->GetWorkspaceMgr());
         const fs::path aside = copy.string() + ".damaged";
         Geo_string told;
         told.format(CDataBackupSender::kCopyDamagedTaken,
                     Geo_PathFromNative(aside.string()).c_str(), kSavedReadOnly);
         ASSERT_EQ(ShownMessageBoxes().size(), 1u);
         EXPECT_EQ(ShownMessageBoxes()[0].text, told.toWString());
         EXPECT_TRUE(fs::exists(aside));
         EXPECT_FALSE(fs::exists(copy));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
      fs::remove_all(entry.path());
    fs::copy(left.path(), folder.path(),
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    std::multiset<std::uint32_t> expected = saved;
    c.then(expected);
    Stop();
    DataServer server({}, {}, R"({"upload_result":30})");
    EXPECT_TRUE(ArriveOnce(OpenOnline(server), server, expected));
    // Taken, the copy goes; one damaged stays aside.
    EXPECT_FALSE(fs::exists(copy));
    Stop();
  }
}

// Rows a full card refused, with no copy to hold them (the program folder
// is on the same card), live in memory only: the exit says how many and
// lets the crew keep the program open; once the card has room, the exit
// writes them and asks nothing more.
TEST_F(CardFaults, AnExitWhileRowsWaitInMemoryAloneAsksFirst) {
  DataServer server;
  CMainFrame& frame = StartNetwork(server);
  const std::filesystem::path backup = OpenWithARowInMemoryAlone(frame);
  ASSERT_FALSE(backup.empty());
  ClearMessageBoxScript();
  QueueMessageBoxAnswer(IDYES);
  QueueMessageBoxAnswer(IDNO);
  app->OnAppExit();
  ASSERT_NE(app->GetMainWnd(), nullptr);
  Geo_string asked;
  asked.format(CKel_MapperApp::kUnbackedAtExit, 1);
  ASSERT_EQ(ShownMessageBoxes().size(), 2u);
  EXPECT_EQ(ShownMessageBoxes()[1].text, asked.toWString());
  EXPECT_EQ(ShownMessageBoxes()[1].type, MB_YESNO | MB_ICONWARNING | MB_TOPMOST);
  EXPECT_EQ(BackupSql(backup, "select count(*) from BACKUP_GATHER"), "0");

  CardFaults_Clear();
  ClearMessageBoxScript();
  app->OnAppExit();
  EXPECT_EQ(app->GetMainWnd(), nullptr);
  EXPECT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(BackupSql(backup, "select count(*) from BACKUP_GATHER"), "1");
}

// The same rows, when another project is about to take P1's place (the
// task chooser opens it through the view): the crew is asked as at the
// exit, and answering no keeps P1 open with its rows, which no download
// of P1's task replaces either (the edit's note in the backup holds it);
// once the card has room the rows are written and the project changes
// without a word.
TEST_F(CardFaults, OpeningAnotherProjectWhileRowsWaitInMemoryAloneAsksFirst) {
  DataServer server;
  CMainFrame& frame = StartNetwork(server);
  CWorkspaceMgr* workspace = frame.GetView()->GetWorkspaceMgr();
  std::vector<Geo_string> errors;
  ASSERT_TRUE(workspace->CreateProject(L"P2", workspace_test::Gauss117(), {}, {}, errors));
  const std::filesystem::path backup = OpenWithARowInMemoryAlone(frame);
  ASSERT_FALSE(backup.empty());
  ClearMessageBoxScript();
  QueueMessageBoxAnswer(IDNO);
  EXPECT_FALSE(frame.GetView()->OpenProject(L"P2", errors));
  Geo_string asked;
  asked.format(CDataBackupSender::kUnbackedAtProjectChange, 1);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, asked.toWString());
  EXPECT_EQ(ShownMessageBoxes()[0].type, MB_YESNO | MB_ICONWARNING | MB_TOPMOST);
  Geo_string open;
  workspace->GetProjectName(open);
  EXPECT_EQ(open, L"P1");
  EXPECT_EQ(frame.GetUploadQueue().RecordsOnlyInMemory(), 1);
  CMapComm& link = frame.GetServerLink();
  ASSERT_TRUE(link.connSvr(L"127.0.0.1", server.port(), false));
  link.setLog(true);
  ClearMessageBoxScript();
  frame.RequestTaskDownload(L"P1");
  link.setLog(false);
  link.disCon();
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text.rfind(L"该任务的工程中尚有未发送的数据，不能重新下载！", 0),
            0u);

  CardFaults_Clear();
  ClearMessageBoxScript();
  EXPECT_TRUE(frame.GetView()->OpenProject(L"P2", errors));
  EXPECT_FALSE(Shown(asked.c_str()));
  EXPECT_EQ(BackupSql(backup, "select count(*) from BACKUP_GATHER"), "1");
}

}  // namespace
}  // namespace program_test
