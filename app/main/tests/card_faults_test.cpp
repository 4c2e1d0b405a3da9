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
#include "self_child.h"
#include "ui/message_box.h"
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
constexpr const char* kProgressFile = "card-progress.txt";
constexpr int kSavedReadOnly = 5;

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
  frame.GetBackupSender().Open(workspace);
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
    EXPECT_EQ(Shown(CDataBackupSender::kRowRefusedCardFull), rowRefused);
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
    frame.GetBackupSender().Open(frame.GetView()->GetWorkspaceMgr());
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
      EXPECT_EQ(ShownMessageBoxes()[0].text, CDataBackupSender::kRowRefusedReadOnly);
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
    CMapComm& link = frame.GetMapComm();
    ASSERT_TRUE(link.connSvr(L"127.0.0.1", server.port(), false));
    link.setLog(true);
    frame.GetBackupSender().OnLoggedIn();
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
  WriteWorkingMode(1);
  std::filesystem::path backup;
  {
    CMainFrame& frame = Start();
    backup = OpenUploadProject(frame);
    ASSERT_FALSE(backup.empty());
    Stop();
  }
  const ChildLog childLog{Path("child.log")};
  // The child's engine binding loads the engine from its program folder.
  std::filesystem::create_symlink(std::filesystem::path(OMBRIX_BIN_DIR) / "libcarto_ce.so",
                                  Path("libcarto_ce.so"));
  setenv(kChildFolderVariable, folder.path().c_str(), 1);
  const pid_t child = StartSelfChild("CardFaultsChild.*", childLog.log);
  unsetenv(kChildFolderVariable);
  ASSERT_GT(child, 0);
  int status = -1;
  ASSERT_TRUE(ombrix_test::WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; },
                                     std::chrono::seconds(120)));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::multiset<std::uint32_t> saved;
  std::vector<std::string> progress = ReadLines(Path(kProgressFile));
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), "ended");
  for (const std::string& line : progress)
    if (line.rfind("saved ", 0) == 0) saved.insert(std::uint32_t(std::stoul(line.substr(6))));
  ASSERT_EQ(saved.size(), std::size_t{kSavedReadOnly});
  EXPECT_EQ(BackupSql(backup, "select count(*) from BACKUP_GATHER"), "0");

  // Started again, the card writable: the rows reach the backup at the
  // project's opening, and each record the server once.
  DataServer server({}, {}, R"({"upload_result":30})");
  CMainFrame& frame = StartOnline(server);
  std::vector<Geo_string> errors;
  ASSERT_TRUE(frame.GetView()->GetWorkspaceMgr()->OpenProject(L"P1", errors));
  frame.GetBackupSender().Open(frame.GetView()->GetWorkspaceMgr());
  EXPECT_EQ(BackupSql(backup, "select count(*) from BACKUP_GATHER"),
            std::to_string(kSavedReadOnly));
  ASSERT_TRUE(PumpUntil(frame,
                        [&] {
                          return Arrived(server) == saved &&
                                 BackupSql(backup, "select count(*) from BACKUP_GATHER") == "0";
                        }))
      << Arrived(server).size() << " of " << saved.size() << " arrived";
  EXPECT_FALSE(std::filesystem::exists(Path("BackupCopies")) &&
               !std::filesystem::is_empty(Path("BackupCopies")));
}

// Rows a full card refused, with no copy to hold them, live in memory
// only: the exit says how many and lets the crew keep the program open;
// once the card has room, the exit writes them and asks nothing more.
TEST_F(CardFaults, AnExitWhileRowsWaitInMemoryAloneAsksFirst) {
  DataServer server;
  CMainFrame& frame = StartNetwork(server);
  const std::filesystem::path backup = OpenUploadProject(frame);
  ASSERT_FALSE(backup.empty());
  const std::string project = backup.parent_path().string();
  {
    const CardFullAfterTheLayersRow cardFull(project);
    CardFaults_SetFreeSpace(project.c_str(), 1 << 20);
    ASSERT_NE(SaveUploadLine(frame, "m0", 0), 0u);
  }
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

}  // namespace
}  // namespace program_test
