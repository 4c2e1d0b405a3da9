// Every command the main window offers, as a user finds them: the buttons
// of its bars, bands and view are one tap away, the entries of its menu bar
// (menu 130 or 374) and of the popups its buttons open are two. The tables
// below list, by hand, the captioned commands of the frame, the view and
// the application object, and every command their message maps handle;
// what the window offers must be those, with those captions, and the
// commands without a handler must be shown greyed and do nothing.
#include <QAbstractButton>
#include <QToolButton>
#include <map>
#include <set>

#include "frame_menu_bar.h"
#include "frame_menus.h"
#include "kel_mapper_view.h"
#include "message_box.h"
#include "modal_run.h"
#include "popup_menu.h"
#include "program_fixture.h"
#include "resource_ids.h"
#include "true_color_command_bar.h"
#include "workspace_fixture.h"
#include "workspace_mgr.h"

namespace program_test {
namespace {

// The commands a user must reach, with the caption they are given where a
// menu shows them (null: a picture or our own word).
const std::map<UINT, const wchar_t*> kCaptioned = {
    // The frame.
    {ID_GPS_SETTINGS, L"GPS 设置"},
    {ID_GPS_OPEN_CLOSE, L"打开/关闭GPS"},
    {ID_GPS_BUTTON, nullptr},
    {ID_GPS_SAT_STATUS, L"显示星历状态"},
    {ID_GPS_COMPASS, L"罗经"},
    {ID_GPS_TRACKING, L"打开/关闭追踪"},
    {ID_GPS_TRACKING_BUTTON, nullptr},
    {ID_SYSTEM_LOGIN, nullptr},  // "登录" or "网络连接", by menu
    {ID_GPS_COORDINATE_SYSTEM, L"坐标系统"},
    {ID_SYSTEM_STORAGE_SETTINGS, L"存储设置"},
    {ID_SYSTEM_VERSION_SETTINGS, L"版本设置"},
    {ID_VIEW_FULL_SCREEN, L"全屏"},
    // The application.
    {ID_APP_EXIT, L"退出"},
    {ID_APP_ABOUT, nullptr},
    // The view: its launcher, the popups of menus 314 and 356.
    {ID_VIEW_LAUNCHER, nullptr},
    {ID_NAVI_MAP_TARGET, nullptr},
    {ID_NAVI_WAYPOINTS, nullptr},
    {ID_NAVI_OBJECT, nullptr},
    {ID_NAVI_COMPASS, nullptr},
    {ID_NAVI_END, nullptr},
    {ID_VIEW_EDIT_TOOL_BAR, L"编辑工具栏"},
    {ID_VIEW_COORD_BAR, L"显示坐标"},
    {ID_COLLECT_GPS, L"GPS采集"},
    {ID_COLLECT_MANUAL, L"手动采集"},
    {ID_COLLECT_SAVE, L"保存采集"},
    {ID_COLLECT_UNDO_ALL, L"全部撤销"},
    {ID_COLLECT_UNDO_ONE, L"单步撤销"},
    {ID_MEASURE_AREA, L"面积"},
    {ID_MEASURE_PERIMETER, L"周长"},
    {ID_MEASURE_ANGLE, L"角度"},
};

// Shown in the menus, without a handler.
const std::map<UINT, const wchar_t*> kWithoutHandler = {
    {ID_SYSTEM_PROJECTS, L"项目"},
    {ID_LAYER_NEW, L"新建图层"},
    {ID_LAYER_LOAD, L"加载图层"},
    {ID_LAYER_WEB_BASE_MAP, L"网络底图"},
    {ID_NAVI_MENU, L"导航"},
    {ID_SYSTEM_WEB_PROJECTS, L"网络项目"},
    {ID_SYSTEM_TASK_DOWNLOAD, L"任务下载"},
};

// Every command the three message maps handle (the identify chooser's
// 50072 to 50122 aside).
const std::set<UINT> kHandled = {
    // The frame.
    ID_GPS_SETTINGS, ID_GPS_OPEN_CLOSE, ID_GPS_BUTTON, ID_GPS_SAT_STATUS, ID_GPS_COMPASS,
    ID_GPS_TRACKING, ID_GPS_TRACKING_BUTTON, ID_SYSTEM_LOGIN, ID_GPS_COORDINATE_SYSTEM,
    ID_SYSTEM_STORAGE_SETTINGS, ID_SYSTEM_VERSION_SETTINGS, ID_VIEW_FULL_SCREEN,
    // The application.
    ID_APP_EXIT, ID_APP_ABOUT, ID_FILE_NEW, ID_FILE_OPEN,
    // The view.
    ID_TOOL_ZOOM_IN, ID_TOOL_ZOOM_OUT, ID_TOOL_PAN, ID_TOOL_SELECT, ID_VIEW_FULL_EXTENT,
    ID_TOOL_PICK_COORDINATE, ID_NAVI_MAP_TARGET, ID_MEASURE_AREA, ID_MEASURE_PERIMETER,
    ID_MEASURE_ANGLE, ID_VERTEX_MOVE_FEATURE, ID_VERTEX_DELETE_FEATURE, ID_VERTEX_INSERT,
    ID_VERTEX_EXTEND, ID_VERTEX_MOVE, ID_VERTEX_DELETE, ID_VERTEX_FINISH, ID_COLLECT_GPS,
    ID_COLLECT_MANUAL, ID_WORK_COLLECT_MODE, ID_WORK_GPS_COLLECT, ID_WORK_BUTTON,
    ID_WORK_INSERT_POINT, ID_COLLECT_SAVE, ID_COLLECT_UNDO_ALL, ID_COLLECT_UNDO_ONE, 3,
    ID_VIEW_GPS_POSITION, ID_VIEW_ONLINE_STATUS, ID_BAND_STATUS_TEXT, ID_VIEW_LAUNCHER,
    ID_LAYER_EXPORT, ID_QUERY, ID_VIEW_EXIT, ID_LAYER_LOAD_BASE_MAP, ID_TASK_COMPLETION,
    ID_NAVI_WAYPOINTS, ID_NAVI_OBJECT, ID_NAVI_COMPASS, ID_NAVI_END, ID_LAYER_SATELLITE_TILES,
    ID_LAYER_ROAD_TILES, ID_VIEW_NAVI_POPUP, ID_VIEW_TOOL_BAR_POPUP, ID_VIEW_EDIT_TOOL_BAR,
    ID_VIEW_COORD_BAR, ID_VIEW_TOGGLE_EDIT_BAND, ID_VIEW_EDIT_BAND_BUTTON};

// The view's commands that open a popup of their own.
constexpr UINT kPopupCommands[] = {ID_VIEW_NAVI_POPUP, ID_VIEW_TOOL_BAR_POPUP,
                                   ID_WORK_COLLECT_MODE};

// The button bars of the window; the menu bar is a tool bar of another
// class.
std::vector<CTrueColorCommandBar*> ButtonBars(CMainFrame& frame) {
  std::vector<CTrueColorCommandBar*> bars;
  for (QToolBar* toolBar : frame.findChildren<QToolBar*>())
    if (auto* bar = dynamic_cast<CTrueColorCommandBar*>(toolBar)) bars.push_back(bar);
  return bars;
}

struct Case {
  QSize screen;
  int workingMode;
};

class CommandReach : public ProgramTest, public ::testing::WithParamInterface<Case> {
 protected:
  // A collection project with a line layer, so that the collection and
  // measuring commands have something to work on.
  CMainFrame& StartWithProject() {
    WriteWorkingMode(GetParam().workingMode);
    CMainFrame& frame = Start(GetParam().screen);
    std::vector<Geo_string> errors;
    CKel_MapperView& view = *frame.GetView();
    EXPECT_TRUE(view.GetWorkspaceMgr()->CreateProject(L"P1", workspace_test::Gauss117(),
                                                      {workspace_test::Item(L"L", 3)}, {}, errors));
    view.SetupTaskButtons(view.GetWorkspaceMgr()->GetTaskType());
    view.SelectEditLayer(Geo_string());
    app->OnIdle();
    ClearPopupScript();
    ClearDialogScripts();
    ClearMessageBoxScript();
    ClearStandInCalls();
    return frame;
  }

  // Commands behind one tap: the enabled buttons of the visible bars and
  // bands, and those of the view.
  static std::set<UINT> OneTap(CMainFrame& frame) {
    std::set<UINT> commands;
    for (CTrueColorCommandBar* bar : ButtonBars(frame)) {
      if (!bar->isVisible()) continue;
      for (QAction* action : bar->actions())
        if (const UINT command = action->data().toUInt();
            command && action->isVisible() && action->isEnabled())
          commands.insert(command);
    }
    for (QAbstractButton* button : frame.GetView()->findChildren<QAbstractButton*>()) {
      bool numeric = false;
      const UINT command = button->objectName().toUInt(&numeric);
      if (numeric && button->isVisible() && button->isEnabled()) commands.insert(command);
    }
    return commands;
  }

  // The entries of each popup shown since the record was cleared.
  static std::vector<PopupItem> ShownEntries() {
    std::vector<PopupItem> entries;
    for (const ShownPopup& popup : ShownPopups())
      entries.insert(entries.end(), popup.items.begin(), popup.items.end());
    return entries;
  }

  // Entries behind two taps: a menu title then an entry, or a popup button
  // (or a drop-down arrow) then an entry. No popup answers, so nothing
  // runs.
  static std::vector<PopupItem> TwoTaps(CMainFrame& frame, const std::set<UINT>& oneTap) {
    ClearPopupScript();
    CFrameMenuBar* menuBar = frame.GetMenuBar();
    for (int title = 0; QToolButton* button = menuBar->GetTitle(title); ++title) button->click();
    for (const UINT command : kPopupCommands)
      if (oneTap.count(command)) frame.OnCommand(command);
    for (CTrueColorCommandBar* bar : ButtonBars(frame)) {
      if (!bar->isVisible()) continue;
      for (QAction* action : bar->actions()) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        if (button && button->isEnabled() && button->popupMode() == QToolButton::MenuButtonPopup)
          frame.OnDropDown(action->data().toUInt());
      }
    }
    return ShownEntries();
  }
};

TEST_P(CommandReach, EveryCaptionedCommandIsAtMostTwoTapsAway) {
  CMainFrame& frame = StartWithProject();
  ASSERT_NE(frame.GetMenuBar(), nullptr);
  EXPECT_EQ(frame.GetMenuBar()->GetMenuId(),
            GetParam().workingMode ? IDR_MENU_NETWORK : IDR_MENU_BASIC);
  EXPECT_TRUE(frame.GetMenuBar()->isVisible());

  const std::set<UINT> oneTap = OneTap(frame);
  const std::vector<PopupItem> entries = TwoTaps(frame, oneTap);
  std::set<UINT> reached = oneTap;
  std::map<UINT, std::vector<std::wstring>> captions;
  std::map<UINT, std::wstring> greyed;
  for (const PopupItem& entry : entries) {
    if (entry.enabled) {
      reached.insert(entry.id);
      captions[entry.id].push_back(entry.text);
    } else {
      greyed[entry.id] = entry.text;
    }
  }

  for (const auto& [command, caption] : kCaptioned) {
    SCOPED_TRACE(command);
    EXPECT_TRUE(reached.count(command)) << "not within two taps";
    if (!caption) continue;
    for (const std::wstring& shown : captions[command]) EXPECT_EQ(shown, caption);
  }
  const std::wstring login = GetParam().workingMode ? L"网络连接" : L"登录";
  EXPECT_EQ(captions[ID_SYSTEM_LOGIN], std::vector<std::wstring>{login});
  for (const UINT command : reached) {
    const bool identify = command >= ID_IDENTIFY_FIRST && command <= ID_IDENTIFY_LAST;
    EXPECT_TRUE(kHandled.count(command) || identify) << command << " reached but not handled";
  }
  for (const auto& [command, caption] : kWithoutHandler) {
    SCOPED_TRACE(command);
    EXPECT_FALSE(reached.count(command));
    EXPECT_EQ(greyed[command], caption);
  }
}

TEST_P(CommandReach, CommandsWithoutHandlerDoNothing) {
  CMainFrame& frame = StartWithProject();
  for (const auto& [command, caption] : kWithoutHandler) {
    SCOPED_TRACE(command);
    frame.OnCommand(command);
    QCoreApplication::processEvents();
    EXPECT_TRUE(RunDialogIds().empty());
    EXPECT_TRUE(ShownPopups().empty());
    EXPECT_TRUE(ShownMessageBoxes().empty());
    EXPECT_TRUE(StandInCalls().empty());
  }
}

// The menu's exit and About, and the view's own exit, reach the
// application object once the menu is done: the question first, and a No
// keeps everything running.
TEST_P(CommandReach, ExitAndAboutComeFromTheMenu) {
  CMainFrame& frame = StartWithProject();
  const struct { UINT command; } exits[] = {{ID_APP_EXIT}, {ID_VIEW_EXIT}};
  for (const auto& exit : exits) {
    SCOPED_TRACE(exit.command);
    ClearMessageBoxScript();
    QueueMessageBoxAnswer(IDNO);
    frame.OnCommand(exit.command);
    ASSERT_TRUE(Eventually([] { return !ShownMessageBoxes().empty(); }));
    EXPECT_EQ(ShownMessageBoxes()[0].text, L"您真的要退出程序？");
    EXPECT_EQ(app->GetMainWnd(), &frame);
  }
  frame.OnCommand(ID_APP_ABOUT);
  EXPECT_TRUE(Eventually([] { return !RunDialogIds().empty(); }));
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{IDD_ABOUT_PORTRAIT}));
}

// Full screen gives the map the room of the bands and the top tool bars;
// the command bar and the menu stay, and the same command brings all back.
TEST_P(CommandReach, FullScreenLeavesTheWayBack) {
  CMainFrame& frame = StartWithProject();
  const int before = frame.GetView()->height();
  frame.OnCommand(ID_VIEW_FULL_SCREEN);
  EXPECT_TRUE(frame.IsCommandChecked(ID_VIEW_FULL_SCREEN));
  for (int band = 0; band < CCmdBandHelper::kBandCount; ++band)
    EXPECT_FALSE(frame.GetCmdBands().GetCommandBar(band)->isVisible()) << band;
  EXPECT_TRUE(frame.GetCommandBar()->isVisible());
  EXPECT_TRUE(frame.GetMenuBar()->isVisible());
  ASSERT_TRUE(Eventually([&] { return frame.GetView()->height() > before; }));

  frame.OnCommand(ID_VIEW_FULL_SCREEN);
  EXPECT_FALSE(frame.IsCommandChecked(ID_VIEW_FULL_SCREEN));
  for (int band = 0; band < CCmdBandHelper::kBandCount; ++band)
    EXPECT_TRUE(frame.GetCmdBands().GetCommandBar(band)->isVisible()) << band;
  EXPECT_TRUE(Eventually([&] { return frame.GetView()->height() == before; }));
}

// In an open collection task the arrow of the collection-mode button opens
// its popup, 50 pixels in from the frame's right edge.
TEST_P(CommandReach, TheCollectModeArrowOpensItsPopupInACollectionTask) {
  CMainFrame& frame = StartWithProject();
  ASSERT_EQ(frame.GetView()->GetWorkspaceMgr()->GetTaskType(), CKel_MapperView::kCollectionTask);
  frame.OnDropDown(ID_WORK_COLLECT_MODE);
  ASSERT_EQ(ShownPopups().size(), 1u);
  std::vector<std::wstring> entries;
  for (const PopupItem& item : ShownPopups()[0].items) entries.push_back(item.text);
  EXPECT_EQ(entries, (std::vector<std::wstring>{L"GPS采集", L"手动采集"}));
  const QRect window = frame.frameGeometry();
  EXPECT_EQ(ShownPopups()[0].geometry.right(), window.right() - 50);
  EXPECT_EQ(ShownPopups()[0].geometry.top(), window.top() + 26);
}

INSTANTIATE_TEST_SUITE_P(ScreensAndModes, CommandReach,
                         ::testing::Values(Case{QSize(240, 320), 0}, Case{QSize(480, 640), 0},
                                           Case{QSize(240, 320), 1}, Case{QSize(480, 640), 1}));

}  // namespace
}  // namespace program_test
