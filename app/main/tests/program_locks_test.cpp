// What the program holds while it runs, in a temporary program folder:
// the program folder itself, whatever lies where a lock file once was; a
// folder that cannot be locked; a data root that two program folders name
// (a storage card's), whose second program is refused while the first
// runs (in a child process); a data root that is the program folder
// itself, held by the folder's lock; and the refusal as the crew sees it,
// framed and centred on the screen the program was started for.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <fstream>
#include <functional>
#include <string>

#include "dialog_tidiness.h"
#include "folder_lock_holder.h"
#include "geo_path.h"
#include "program_fixture.h"
#include "self_child.h"
#include "ui/message_box.h"
#include "ui/screen_metrics.h"
#include "ui/title_strip.h"
#include "ui/ui_services.h"
#include "ui_pictures.h"

namespace program_test {
namespace {

const char* const kSharedRootFolderVariable = "SHARED_ROOT_PROGRAM_DIR";
constexpr const char* kFirstStartedFile = "first-started";
constexpr const char* kFirstMayEndFile = "first-may-end";

using ombrix_test::FreeForAnotherProcess;

Geo_string PathText(const fs::path& path) { return Geo_PathFromNative(path.string()); }

// The refusals' texts, as the crew reads them.
std::wstring DataRootInUse(const fs::path& root) {
  return L"数据目录已被另一个程序使用，同一数据目录不能同时运行两个程序！\n" +
         PathText(root).toWString();
}
std::wstring NotLockable(const wchar_t* reason, const fs::path& folder) {
  return std::wstring(L"无法锁定目录（") + reason + L"），程序不能在该目录中运行！\n" +
         PathText(folder).toWString();
}

// A start that is refused: no window, and the one box that says why.
void ExpectRefused(const std::wstring& why) {
  ClearMessageBoxScript();
  {
    CKel_MapperApp refused;
    EXPECT_FALSE(refused.InitInstance(QSize(240, 320)));
    EXPECT_EQ(refused.GetMainWnd(), nullptr);
  }
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, why);
}

// The first program on a shared root, in the program folder the variable
// names: runs until the test has tried its second start.
TEST(ProgramLocksChild, RunsOnTheSharedRootUntilTold) {
  const char* folder = std::getenv(kSharedRootFolderVariable);
  if (!folder) GTEST_SKIP() << "started by ProgramLocks only";
  setenv("OMBRIX_PROGRAM_DIR", folder, 1);
  CKel_MapperApp app;
  ASSERT_TRUE(app.InitInstance(QSize(240, 320)));
  std::ofstream(fs::path(folder) / kFirstStartedFile) << "";
  ASSERT_TRUE(Eventually([&] { return fs::exists(fs::path(folder) / kFirstMayEndFile); }));
}

using ProgramLocks = ProgramTest;

// Runs a first program in program folder `first` (a child, its log in
// `logFolder`) while `tried` tries a start in this process; then lets it
// end.
void WhileAProgramRunsIn(const fs::path& first, const fs::path& logFolder,
                         const std::function<void()>& tried) {
  setenv(kSharedRootFolderVariable, first.c_str(), 1);
  const ChildLog childLog{logFolder / "child.log"};
  const pid_t child = StartSelfChild("ProgramLocksChild.*", childLog.log);
  unsetenv(kSharedRootFolderVariable);
  ASSERT_GT(child, 0);
  int status = -1;
  bool over = false;  // reaped
  const auto ended = [&] {
    over = over || waitpid(child, &status, WNOHANG) == child;
    return over;
  };
  ASSERT_TRUE(Eventually([&] { return fs::exists(first / kFirstStartedFile) || ended(); }));
  if (ended()) FAIL() << "the first program did not start";

  tried();
  std::ofstream(first / kFirstMayEndFile) << "";
  if (!Eventually(ended)) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// An old program's lock file, or what took its name, neither stops the
// lock nor is touched: the folder itself is held.
TEST_F(ProgramLocks, TheProgramFolderIsHeldWhateverLiesWhereALockFileWas) {
  const fs::path old = Path("Ombrix.lock");
  const struct {
    const char* name;
    std::function<void()> lay;
  } cases[] = {
      {"nothing", [] {}},
      {"a dangling link", [&] { fs::create_symlink(Path("gone") / "Ombrix.lock", old); }},
      {"another user's file",
       [&] {
         std::ofstream(old) << "";
         ASSERT_EQ(chown(old.c_str(), 65534, 65534), 0);
         ASSERT_EQ(chmod(old.c_str(), 0), 0);
       }},
      {"a folder", [&] { fs::create_directory(old); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.lay();
    const fs::file_status before = fs::symlink_status(old);
    CMainFrame& frame = Start();
    EXPECT_FALSE(FreeForAnotherProcess(folder.path()));
    ExpectRefused(CKel_MapperApp::kAlreadyRunning);
    EXPECT_TRUE(frame.isVisible());
    app.reset();
    CGlobalData::DestroyInstance();
    EXPECT_TRUE(FreeForAnotherProcess(folder.path()));
    EXPECT_EQ(fs::symlink_status(old).type(), before.type());
    fs::remove(old);
  }
}

// A program folder that cannot be locked (gone here, as a card taken out)
// is not run unlocked: the crew is told why.
TEST_F(ProgramLocks, AProgramFolderThatCannotBeLockedIsNotRun) {
  const fs::path gone = Path("gone");
  setenv("OMBRIX_PROGRAM_DIR", gone.c_str(), 1);
  CGlobalData::DestroyInstance();
  ExpectRefused(NotLockable(L"目录不存在", gone));
}

// Program folders A (this test's) and B both name the card's data root:
// while a program runs on B, one on A is refused and names the root; once
// B's has ended, A's starts and holds the root.
TEST_F(ProgramLocks, TwoProgramFoldersOnOneDataRootRunOneAtATime) {
  const ombrix_test::TempFolder other;
  const ombrix_test::TempFolder card;
  const fs::path root = fs::path(card.path()) / "VMapData";
  const fs::path b = other.path();
  fs::create_symlink(fs::path(OMBRIX_BIN_DIR) / "libmsgcodec_ce.so", b / "libmsgcodec_ce.so");
  for (const fs::path& program : {fs::path(folder.path()), b}) {
    setenv("OMBRIX_PROGRAM_DIR", program.c_str(), 1);
    CGlobalData::DestroyInstance();
    ASSERT_TRUE(
        CGlobalData::GetInstance()->ChangeDataRoot(PathText(root), CGlobalData::kDirOnStorageCard));
  }
  CGlobalData::DestroyInstance();
  setenv("OMBRIX_PROGRAM_DIR", folder.path().c_str(), 1);
  ASSERT_NO_FATAL_FAILURE(
      WhileAProgramRunsIn(b, card.path(), [&] { ExpectRefused(DataRootInUse(root)); }));

  CGlobalData::DestroyInstance();
  Start();
  Geo_string live;
  int type = -1;
  CGlobalData::GetInstance()->GetDataRoot(live, type);
  EXPECT_EQ(live, PathText(root));
  EXPECT_FALSE(FreeForAnotherProcess(root.string()));
}

// A data root that is the program folder itself, named as a storage
// card's root or through its own root's "..": the program's lock of its
// folder holds it, so the program starts there, and a second start on the
// folder is refused as one on a folder in use.
TEST_F(ProgramLocks, ARootThatIsTheProgramFolderIsHeldByTheFoldersLock) {
  const struct {
    fs::path root;
    int type;
  } cases[] = {{folder.path(), CGlobalData::kDirOnStorageCard},
               {Path("VMapData") / "..", CGlobalData::kDirInProgramFolder}};
  fs::create_directory(Path("VMapData"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.root);
    ASSERT_TRUE(CGlobalData::GetInstance()->SaveDataPath(PathText(c.root), c.type));
    CGlobalData::DestroyInstance();
    app = std::make_unique<CKel_MapperApp>();
    ASSERT_TRUE(app->InitInstance(QSize(240, 320)));
    Geo_string live;
    int type = -1;
    CGlobalData::GetInstance()->GetDataRoot(live, type);
    EXPECT_EQ(live, PathText(c.root));
    ExpectRefused(CKel_MapperApp::kAlreadyRunning);
    app.reset();
    CGlobalData::DestroyInstance();
  }
}

// While a program runs in folder A whose root is A itself, a program of
// folder B that names A as its root is refused and names the root.
TEST_F(ProgramLocks, AProgramFolderThatIsItsOwnRootIsRefusedToAnotherFoldersProgram) {
  const ombrix_test::TempFolder other;
  const fs::path a = other.path();
  fs::create_symlink(fs::path(OMBRIX_BIN_DIR) / "libmsgcodec_ce.so", a / "libmsgcodec_ce.so");
  for (const fs::path& program : {a, fs::path(folder.path())}) {
    setenv("OMBRIX_PROGRAM_DIR", program.c_str(), 1);
    CGlobalData::DestroyInstance();
    ASSERT_TRUE(
        CGlobalData::GetInstance()->SaveDataPath(PathText(a), CGlobalData::kDirOnStorageCard));
  }
  CGlobalData::DestroyInstance();
  WhileAProgramRunsIn(a, folder.path(), [&] { ExpectRefused(DataRootInUse(a)); });
}

// The services show real windows while it lives, then answer from their
// scripts again.
class RealBoxes {
 public:
  RealBoxes() { InstallUiServices(UiMode::Real); }
  ~RealBoxes() { InstallUiServices(UiMode::Test); }
  RealBoxes(const RealBoxes&) = delete;
  RealBoxes& operator=(const RealBoxes&) = delete;
};

// A refusal comes before any window of the program: it is the framed box
// of the dialogs, in their font of the screen the program was started for,
// centred on that screen, its text whole. The program already running was
// started for the other screen: the refused one takes its screen from its
// own start alone.
TEST_F(ProgramLocks, ARefusalIsFramedAndCentredOnTheScreenOfTheStart) {
  const struct {
    QSize screen;
    bool folderInUse;  // else the program folder cannot be locked
  } cases[] = {{QSize(240, 320), true},
               {QSize(480, 640), true},
               {QSize(240, 320), false},
               {QSize(480, 640), false}};
  for (const auto& c : cases) {
    const bool hiRes = IsHiResWidth(c.screen.width());
    SCOPED_TRACE(testing::Message() << c.screen.width() << (c.folderInUse ? " in use" : " gone"));
    if (c.folderInUse) {
      Start(hiRes ? QSize(240, 320) : QSize(480, 640));
    } else {
      setenv("OMBRIX_PROGRAM_DIR", Path("gone").c_str(), 1);
    }
    QRect box, label;
    int textSize = 0, neededHeight = 0;
    QString caption, text;
    QImage picture;
    QTimer::singleShot(0, [&] {
      auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr);
      box = QRect(shown->pos() - AssumedScreenOrigin(), shown->size());
      auto* textLabel = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      ASSERT_NE(textLabel, nullptr);
      text = textLabel->text();
      label = textLabel->geometry();
      neededHeight = textLabel->heightForWidth(label.width());
      textSize = QFontInfo(textLabel->font()).pixelSize();
      for (QWidget* child : shown->findChildren<QWidget*>())
        if (dynamic_cast<CTitleStrip*>(child)) caption = child->findChild<QLabel*>()->text();
      ExpectNothingCut(shown);
      picture = shown->grab().toImage();
      SaveUiPicture(picture, QStringLiteral("start-refused-%1-%2x%3")
                                 .arg(c.folderInUse ? "in-use" : "not-lockable")
                                 .arg(c.screen.width())
                                 .arg(c.screen.height()));
      shown->buttons().front()->click();
    });
    {
      const RealBoxes real;
      CKel_MapperApp refused;
      EXPECT_FALSE(refused.InitInstance(c.screen));
    }
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(text,
              QString::fromStdWString(c.folderInUse ? CKel_MapperApp::kAlreadyRunning
                                                    : NotLockable(L"目录不存在", Path("gone"))));
    EXPECT_EQ(caption, QStringLiteral("Ombrix"));
    EXPECT_EQ(textSize, hiRes ? 24 : 12);
    EXPECT_GE(label.height(), neededHeight);
    const QRect screen(QPoint(0, 0), c.screen);
    EXPECT_TRUE(screen.contains(box)) << box.x() << "," << box.y() << " " << box.width();
    EXPECT_LE((box.center() - screen.center()).manhattanLength(), 2)
        << box.center().x() << "," << box.center().y();
    app.reset();
    CGlobalData::DestroyInstance();
    setenv("OMBRIX_PROGRAM_DIR", folder.path().c_str(), 1);
  }
}

}  // namespace
}  // namespace program_test
