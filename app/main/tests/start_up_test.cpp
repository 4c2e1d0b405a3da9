// Start-up of the program in a temporary program folder: the first screen
// of each working mode, the data root and the icon library failing, the
// screen resolution, the idle refresh and the About box.
#include <dlfcn.h>

#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cstddef>
#include <fstream>

#include "data_server.h"
#include "engine_binding/engine_binding.h"
#include "frame/cmd_band_helper.h"
#include "gdi/image_objects.h"
#include "geo_path.h"
#include "login/dlg_login.h"
#include "main/about_dlg.h"
#include "program_fixture.h"
#include "projects/dlg_work_init.h"
#include "resources/resource_ids.h"
#include "resources/resource_loader.h"
#include "task_dialogs/dlg_chose_proj.h"
#include "ui/ce_button_st.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "ui/popup_menu.h"
#include "ui/screen_metrics.h"
#include "ui_pictures.h"
#include "view/kel_mapper_view.h"
#include "win/testing/fire_timer.h"
#include "workspace/workspace_mgr.h"
#include "workspace_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define OMBRIX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OMBRIX_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef OMBRIX_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace program_test {
namespace {

// The bytes the process holds allocated on the heap: the sanitizer's
// count where it takes over the allocator, else the C library's.
std::size_t AllocatedHeapBytes() {
#ifdef OMBRIX_ADDRESS_SANITIZER
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
#endif
}

int WorkspaceDialogRuns() {
  return static_cast<int>(std::count(RunDialogIds().begin(), RunDialogIds().end(), IDD_WORK_INIT));
}

std::vector<std::wstring> ShownTexts() {
  std::vector<std::wstring> texts;
  for (const Geo_MessageBoxRecord& box : ShownMessageBoxes()) texts.push_back(box.text);
  return texts;
}

class StartUp : public ProgramTest {};

TEST_F(StartUp, BasicModeInAnEmptyFolderMakesTheDataFoldersAndRunsTheWorkspaceDialogOnce) {
  // The workspace dialog runs before the clock timer starts.
  BOOL clockRanDuringDialog = TRUE;
  bool theRealDialog = false;
  ScriptDialog(IDD_WORK_INIT, [&](CDialog& dialog) {
    theRealDialog = dynamic_cast<CDlgWorkInit*>(&dialog) != nullptr;
    clockRanDuringDialog =
        FireTimerForTest(app->GetMainWnd()->GetSafeHwnd(), CMainFrame::kTimerClock);
    dialog.EndDialog(IDOK);
  });
  CMainFrame& frame = Start();

  EXPECT_TRUE(fs::is_regular_file(Path("config.xml")));
  for (const char* sub : {"Project", "Map", "NetProject"})
    EXPECT_TRUE(fs::is_directory(Path("VMapData") / sub)) << sub;
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{IDD_WORK_INIT}));
  EXPECT_TRUE(theRealDialog);
  EXPECT_EQ(LoginDlg(), nullptr);
  EXPECT_FALSE(frame.GetView()->GetOnlineButton()->isVisible());
  EXPECT_FALSE(clockRanDuringDialog);
  EXPECT_TRUE(FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerClock));
  EXPECT_TRUE(frame.isVisible());
  // Basic mode starts no upload sender.
  EXPECT_FALSE(frame.GetUploadQueue().IsStarted());
  EXPECT_TRUE(frame.GetPhotoQueue().IsRunning());
}

TEST_F(StartUp, TheViewMakesTheWorkspaceOverTheEngineMapWithNoProjectOpen) {
  ScriptDialog(IDD_WORK_INIT, [](CDialog& dialog) { dialog.EndDialog(IDOK); });
  CMainFrame& frame = Start();

  ASSERT_NE(EngineBinding::Slot(0), nullptr) << "the engine beside the test program";
  CKel_MapperView* view = frame.GetView();
  ASSERT_NE(view->GetMap(), nullptr);
  CWorkspaceMgr* workspace = view->GetWorkspaceMgr();
  ASSERT_NE(workspace, nullptr);
  EXPECT_TRUE(workspace->IsProjectClosed());
  Geo_string projects, expected;
  workspace->GetProjectsFolder(projects);
  ASSERT_TRUE(CGlobalData::GetInstance()->GetProjectFolder(expected));
  EXPECT_EQ(projects.toMultiByte(), expected.toMultiByte());
}

TEST_F(StartUp, NetworkModeShowsTheOnlineButtonThenLoginThenTaskChooserWhileTimersRun) {
  WriteWorkingMode(1);
  DataServer server;
  bool onlineShown = false;
  bool loginWasOpen = false;
  std::uint32_t serverTicks = 0;
  std::uint32_t reconnectTicks = 0;
  BOOL clockRan = TRUE;
  ScriptDialog(CDlgLogin::kTemplateId, [&](CDialog& dialog) {
    CMainFrame& frame = *app->GetMainWnd();
    onlineShown = frame.GetView()->GetOnlineButton()->isVisible();
    loginWasOpen = LoginDlg() == dynamic_cast<CDlgLogin*>(&dialog);
    frame.SetServerAddress(L"127.0.0.1", server.port());
    // A login that was lost: timer 1 counts towards the next attempt.
    frame.GetLoginState().SetState(&CLoginState::kLoggedIn);
    frame.GetLoginState().SetState(&CLoginState::kLinkLost);
    EXPECT_TRUE(Eventually(
        [&] { return frame.GetServerTicks() >= 2 && frame.GetLoginState().GetElapsed() >= 2; }));
    serverTicks = frame.GetServerTicks();
    reconnectTicks = frame.GetLoginState().GetElapsed();
    clockRan = FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerClock);
    dialog.EndDialog(IDOK);
  });
  ScriptDialogResult(CDlgChoseProj::kTemplateId, IDOK);
  CMainFrame& frame = Start();

  EXPECT_EQ(RunDialogIds(),
            (std::vector<UINT>{CDlgLogin::kTemplateId, CDlgChoseProj::kTemplateId}));
  EXPECT_TRUE(onlineShown);
  EXPECT_TRUE(loginWasOpen);
  EXPECT_EQ(LoginDlg(), nullptr);
  EXPECT_EQ(ChoseProjDlg(), nullptr);
  EXPECT_GE(serverTicks, 2u);
  EXPECT_GE(reconnectTicks, 2u);
  EXPECT_FALSE(clockRan);
  EXPECT_TRUE(FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerClock));
  EXPECT_EQ(WorkspaceDialogRuns(), 0);
  EXPECT_TRUE(frame.GetUploadQueue().IsStarted());
}

// The view reports it while the frame makes it, the program once more when
// its frame stands.
TEST_F(StartUp, ADataRootThatCannotBeMadeIsReportedAndTheFirstScreenStillShows) {
  std::ofstream(Path("VMapData")) << "not a folder";
  CMainFrame& frame = Start();
  EXPECT_EQ(ShownTexts(),
            (std::vector<std::wstring>{L"配置系统默认存储路径失败！", L"资源文件加载失败！",
                                       L"初始化数据存储失败！"}));
  EXPECT_EQ(WorkspaceDialogRuns(), 1);
  EXPECT_TRUE(frame.isVisible());
}

// A config.xml cut short (a power loss while it was written): the program
// starts on the default settings and says where the damaged file was kept.
TEST_F(StartUp, ADamagedConfigFileIsKeptAsideAndSaidOnce) {
  const std::string cut =
      "<?xml version=\"1.0\" encoding=\"gb2312\" standalone=\"yes\" ?>\n"
      "<VeltoMap_Config>\n    <VeltoData_Config>\n        <Pa";
  std::ofstream(Path("config.xml")) << cut;
  ScriptDialog(IDD_WORK_INIT, [](CDialog& dialog) { dialog.EndDialog(IDOK); });
  CMainFrame& frame = Start();
  const std::wstring aside = Geo_PathFromNative(Path("config.xml.damaged").string());
  // Beside what the bare test folder makes the frame say (no icon library).
  const std::vector<std::wstring> shown = ShownTexts();
  EXPECT_EQ(std::count(shown.begin(), shown.end(),
                       L"配置文件已损坏，已换用默认设置。原文件另存为：\n" + aside),
            1);
  std::ifstream kept(Path("config.xml.damaged"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), cut);
  EXPECT_TRUE(frame.isVisible());
}

// A second program on the folder of a running one says why it does not
// start, and makes no window; the first goes on. The lock is the folder's
// own: no file is made for it. Once the first has ended, the folder
// starts again.
TEST_F(StartUp, ASecondStartOnAFolderInUseIsRefusedWithItsReason) {
  CMainFrame& first = Start();
  ClearMessageBoxScript();
  {
    CKel_MapperApp second;
    EXPECT_FALSE(second.InitInstance(QSize(240, 320)));
    EXPECT_EQ(second.GetMainWnd(), nullptr);
  }
  EXPECT_EQ(ShownTexts(), (std::vector<std::wstring>{CKel_MapperApp::kAlreadyRunning}));
  EXPECT_FALSE(fs::exists(fs::symlink_status(Path("Ombrix.lock"))));
  EXPECT_TRUE(first.isVisible());
  EXPECT_TRUE(FireTimerForTest(first.GetSafeHwnd(), CMainFrame::kTimerReconnect));

  ClearMessageBoxScript();
  CMainFrame& again = Start();
  EXPECT_TRUE(again.isVisible());
  const std::vector<std::wstring> shown = ShownTexts();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), CKel_MapperApp::kAlreadyRunning), 0);
}

TEST_F(StartUp, TheIconLibraryIsLoadedWithTheFrameAndFreedWithIt) {
  const fs::path library = Path("libresource.so");
  fs::copy_file(ICON_LIBRARY_PATH, library);
  auto loaded = [&] {
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
  };
  // The first picture of the launcher's first button, of the screen's set.
  for (const auto& [screen, id] : {std::pair{QSize(240, 320), 1004u}, {QSize(480, 640), 1035u}}) {
    CMainFrame& frame = Start(screen);
    ASSERT_NE(frame.GetIconLibrary(), nullptr);
    EXPECT_TRUE(loaded());
    EXPECT_TRUE(ShownTexts().empty());
    HICON icon = LoadIcon(frame.GetIconLibrary(), id);
    ASSERT_NE(icon, nullptr) << id;
    EXPECT_EQ(GdiIconImage(icon).size(), QSize(54, 72));
    DestroyIcon(icon);
    app.reset();
    EXPECT_FALSE(loaded());
    CGlobalData::DestroyInstance();
  }
}

TEST_F(StartUp, WithoutTheIconLibraryStartUpGoesOn) {
  CMainFrame& frame = Start();
  EXPECT_EQ(frame.GetIconLibrary(), nullptr);
  EXPECT_EQ(ShownTexts(), (std::vector<std::wstring>{L"资源文件加载失败！"}));
  EXPECT_EQ(WorkspaceDialogRuns(), 1);
  EXPECT_TRUE(frame.isVisible());
}

TEST_F(StartUp, AClientWidthAbove400IsHighResolutionWithDoubledPanes) {
  const struct {
    int width;
    bool hiRes;
    int panes[3];
    int onePane;
  } cases[] = {{400, false, {95, 85, 60}, 240}, {401, true, {190, 170, 120}, 480}};
  for (const auto& c : cases) {
    CMainFrame& frame = Start(QSize(c.width, 640));
    EXPECT_EQ(frame.IsHiRes(), c.hiRes) << c.width;
    EXPECT_EQ(AssumedScreenHiRes(), c.hiRes) << c.width;
    CGPSStatusBar* gps = frame.GetGpsStatusBar();
    ASSERT_EQ(gps->GetPaneCount(), 3);
    const UINT ids[] = {300, 301, 304};
    // The panes' widths are what they get where the bar has room; where it
    // has not (the bar's own spacing), each gives up its share.
    for (int pane = 0; pane < 3; ++pane) {
      EXPECT_EQ(gps->GetPane(pane)->objectName(), QString::number(ids[pane]));
      EXPECT_EQ(gps->GetPane(pane)->minimumWidth(), 0) << c.width << " " << pane;
    }
    EXPECT_EQ(gps->GetPane(0)->maximumWidth(), c.panes[0]);
    EXPECT_EQ(gps->GetPane(1)->maximumWidth(), c.panes[1]);
    EXPECT_GT(gps->GetPane(2)->maximumWidth(), c.panes[2]) << "the last pane stretches";
    ASSERT_EQ(frame.GetStatusBar()->GetPaneCount(), 1);
    EXPECT_EQ(frame.GetStatusBar()->GetPane(0)->maximumWidth(), c.onePane);
    EXPECT_FALSE(gps->isVisible());
    EXPECT_FALSE(frame.GetStatusBar()->isVisible());
    EXPECT_FALSE(frame.GetEditToolBar()->isVisible());
    // The command pictures at the command bar's size, one cell each.
    EXPECT_EQ(frame.GetCommandBar()->GetImages().size(), 30u);
    EXPECT_EQ(frame.GetCommandBar()->GetImages()[0].width(), c.hiRes ? 30 : 17);
    app.reset();
    CGlobalData::DestroyInstance();
  }
}

TEST_F(StartUp, TheFirstScreenFillsBothScreensWithEveryBarInside) {
  for (const QSize screen : {QSize(240, 320), QSize(480, 640)}) {
    CMainFrame& frame = Start(screen);
    QApplication::processEvents();
    EXPECT_EQ(frame.size(), screen);
    for (QToolBar* bar : frame.findChildren<QToolBar*>()) {
      if (!bar->isVisible()) continue;
      EXPECT_TRUE(frame.rect().contains(bar->geometry())) << bar->objectName().toStdString();
    }
    EXPECT_TRUE(frame.rect().contains(frame.GetView()->geometry()));
    SaveUiPicture(frame.grab().toImage(),
                  QStringLiteral("main_frame_%1x%2").arg(screen.width()).arg(screen.height()));
    app.reset();
    CGlobalData::DestroyInstance();
  }
}

TEST_F(StartUp, TheCoordinateAndEditBarsToggleAndReplaceTheOnlineButton) {
  CMainFrame& frame = Start();
  frame.ToggleCoordBar();
  EXPECT_TRUE(frame.GetGpsStatusBar()->isVisible());
  frame.ToggleCoordBar();
  EXPECT_FALSE(frame.GetGpsStatusBar()->isVisible());
  frame.ToggleEditToolBar();
  EXPECT_TRUE(frame.GetEditToolBar()->isVisible());
  frame.GetView()->OnCommand(ID_MEASURE_AREA);  // the area measuring tool
  frame.ToggleEditToolBar();
  EXPECT_FALSE(frame.GetEditToolBar()->isVisible());
  // Hiding the edit bar ends measuring and vertex editing.
  EXPECT_FALSE(frame.GetView()->GetMeasureTool().IsActive());
  EXPECT_TRUE(frame.GetStatusBar()->isHidden());
  EXPECT_TRUE(frame.GetView()->GetVertexEditor().storedParts.empty());
}

TEST_F(StartUp, ToolBarArrowsOpenTheirSubMenusRightAlignedAtTheFrameEdge) {
  const struct {
    UINT button;
    std::vector<std::wstring> entries;  // none: no menu
    int fromRight;
    int below;
    UINT firstCommand;
  } cases[] = {
      {ID_TOOL_PICK_COORDINATE, {L"面积", L"周长", L"角度"}, 0, 52, ID_MEASURE_AREA},
      {ID_WORK_BUTTON, {L"保存采集", L"全部撤销", L"单步撤销"}, 0, 26, ID_COLLECT_UNDO_ALL},
      // Only in a collection task, and no project is open.
      {ID_WORK_COLLECT_MODE, {}, 50, 26, 0},
      {ID_VERTEX_MOVE_FEATURE, {}, 0, 0, 0},
  };
  CMainFrame& frame = Start();
  frame.move(100, 40);
  for (const auto& c : cases) {
    ClearPopupScript();
    ScriptPopupChoice(c.firstCommand);
    frame.OnDropDown(c.button);
    ASSERT_EQ(ShownPopups().size(), c.entries.empty() ? 0u : 1u) << c.button;
    if (c.entries.empty()) continue;
    std::vector<std::wstring> entries;
    for (const PopupItem& item : ShownPopups()[0].items) entries.push_back(item.text);
    EXPECT_EQ(entries, c.entries);
    const QRect window = frame.frameGeometry();
    EXPECT_EQ(ShownPopups()[0].geometry.right(), window.right() - c.fromRight) << c.button;
    EXPECT_EQ(ShownPopups()[0].geometry.top(), window.top() + c.below) << c.button;
    // The chosen command reaches the view: the area tool is taken up, the
    // undo of the sketch asks first.
    if (c.firstCommand == ID_MEASURE_AREA) {
      EXPECT_TRUE(frame.GetView()->IsMeasureCommandChecked(c.firstCommand));
      continue;
    }
    ASSERT_FALSE(ShownMessageBoxes().empty());
    EXPECT_EQ(ShownMessageBoxes().back().text, L"是否真的要撤销所有编辑点");
  }
  // A press anywhere on the arrow of the measuring button, a finger's
  // width along its right edge (12 pixels on the small screen, 24 on the
  // large one), opens its menu.
  QToolButton* measure = nullptr;
  for (QToolButton* button : frame.findChildren<QToolButton*>())
    if (button->defaultAction() &&
        button->defaultAction()->data().toUInt() == ID_TOOL_PICK_COORDINATE)
      measure = button;
  ASSERT_NE(measure, nullptr);
  const int finger = 12 * AssumedScreenScale();
  for (const int fromRight : {1, finger}) {
    ClearPopupScript();
    QTest::mousePress(measure, Qt::LeftButton, {},
                      QPoint(measure->width() - fromRight, measure->height() / 2));
    QTest::mouseRelease(measure, Qt::LeftButton, {},
                        QPoint(measure->width() - fromRight, measure->height() / 2));
    ASSERT_EQ(ShownPopups().size(), 1u) << fromRight;
    EXPECT_EQ(ShownPopups()[0].items.front().text, L"面积");
  }
}

// The frame's queue, started with the frame, stamps what the photo dialog
// hands it; a photo only waiting is not pending.
TEST_F(StartUp, PhotosQueuedThroughTheFrameAreStampedByItsQueue) {
  CMainFrame& frame = Start();
  QImage photo(160, 120, QImage::Format_RGB32);
  photo.fill(QColor(128, 128, 128));
  const fs::path path = Path("a.bmp");
  ASSERT_TRUE(photo.save(QString::fromStdString(path.string())));
  frame.QueuePhotos({{Geo_PathFromNative(path.string()).toWString(), {L"时间", L"坐标"}}});
  EXPECT_FALSE(frame.IsPhotoPending(L"/p/c.jpg"));
  EXPECT_TRUE(Eventually([&] { return QImage(QString::fromStdString(path.string())) != photo; }));
}

// The view's buttons are the idle handler's: a combo box switched off
// behind its back is on again once the event loop has waited.
TEST_F(StartUp, WhenTheLoopIsAboutToWaitTheViewButtonsAreRefreshed) {
  CMainFrame& frame = Start();
  QComboBox* combo = frame.findChild<QComboBox*>(QString::number(CCmdBandHelper::kComboId));
  ASSERT_NE(combo, nullptr);
  frame.GetCmdBands().EnableButton(0, CCmdBandHelper::kComboId, FALSE);
  ASSERT_FALSE(combo->isEnabled());
  // A loop that waits for events, as the program's does; the checks and
  // the bound are its events.
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (combo->isEnabled()) loop.quit();
  });
  check.start(10);
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_TRUE(combo->isEnabled());
}

// The idle handler runs several times a second all day: whatever it
// refreshes, it keeps nothing. The heap held after a warm-up is held,
// within a margin for the program's other threads, after many times as
// many passes.
TEST_F(StartUp, TheIdleHandlerKeepsNothingPassAfterPass) {
  constexpr int kWarmUpPasses = 500;
  constexpr int kPasses = 20000;
  constexpr std::size_t kMargin = 256 * 1024;  // some 13 bytes a pass
  CMainFrame& frame = Start();
  CKel_MapperView& view = *frame.GetView();
  std::vector<Geo_string> errors;
  ASSERT_TRUE(view.GetWorkspaceMgr()->CreateProject(L"P1", workspace_test::Gauss117(),
                                                    {workspace_test::Item(L"L", 3)}, {}, errors));
  view.SetupTaskButtons(view.GetWorkspaceMgr()->GetTaskType());
  for (int i = 0; i < kWarmUpPasses; ++i) app->OnIdle();
  const std::size_t before = AllocatedHeapBytes();
  for (int i = 0; i < kPasses; ++i) app->OnIdle();
  const std::size_t after = AllocatedHeapBytes();
  EXPECT_LT(after, before + kMargin)
      << (double(after) - double(before)) / kPasses << " bytes a pass";
}

TEST_F(StartUp, TheAboutBoxShowsNameAndVersion) {
  Start(QSize(480, 640));
  ClearDialogScripts();  // the start-up's workspace dialog
  std::vector<QString> texts;
  ScriptDialog(CAboutDlg::kPortraitTemplate, [&](CDialog& dialog) {
    EXPECT_EQ(static_cast<CAboutDlg&>(dialog).GetLayoutTemplate(), CAboutDlg::kPortraitTemplate);
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;
      texts.push_back(label->text());
      EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
    SaveUiPicture(dialog.grab().toImage(), QStringLiteral("about_box_480x640"));
    dialog.EndDialog(IDOK);
  });
  app->OnAppAbout();
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{CAboutDlg::kPortraitTemplate}));
  EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("版本 1.0")), texts.end());
}

}  // namespace
}  // namespace program_test
