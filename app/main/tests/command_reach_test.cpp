// Every command the main window offers, as a user finds them: the buttons
// of its bars, bands and view are one tap away, the entries of its menu bar
// (menu 130 or 374) and of the popups its buttons open are two. The tables
// below list, by hand, the captioned commands of the frame, the view and
// the application object, and every command their message maps handle;
// what the window offers must be those, with those captions, and the
// commands without a handler must be shown greyed and do nothing.
#include <QAbstractButton>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "frame/true_color_command_bar.h"
#include "frame_test_access.h"
#include "gnss_client_fixture.h"
#include "main/frame_menu_bar.h"
#include "main/frame_menus.h"
#include "main/frame_tool_bars.h"
#include "program_fixture.h"
#include "resources/command_table.h"
#include "resources/resource_ids.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "ui/popup_menu.h"
#include "view/kel_mapper_view.h"
#include "view_fixture.h"
#include "workspace/workspace_mgr.h"
#include "workspace_fixture.h"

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
    {ID_NAVI_MAP_TARGET, L"地图刺点"},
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
    ID_WORK_INSERT_POINT, ID_COLLECT_SAVE, ID_COLLECT_UNDO_ALL, ID_COLLECT_UNDO_ONE,
    CCmdBandHelper::kComboId, ID_VIEW_GPS_POSITION, ID_VIEW_ONLINE_STATUS, ID_BAND_STATUS_TEXT,
    ID_VIEW_LAUNCHER, ID_LAYER_EXPORT, ID_QUERY, ID_VIEW_EXIT, ID_LAYER_LOAD_BASE_MAP,
    ID_TASK_COMPLETION, ID_NAVI_WAYPOINTS, ID_NAVI_OBJECT, ID_NAVI_COMPASS, ID_NAVI_END,
    ID_LAYER_SATELLITE_TILES, ID_LAYER_ROAD_TILES, ID_VIEW_NAVI_POPUP, ID_VIEW_TOOL_BAR_POPUP,
    ID_VIEW_EDIT_TOOL_BAR, ID_VIEW_COORD_BAR, ID_VIEW_TOGGLE_EDIT_BAND, ID_VIEW_EDIT_BAND_BUTTON};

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

class CommandReach : public view_test::ViewTest, public ::testing::WithParamInterface<Case> {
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
  // Entries greyed by their rules in this state (the compass and the end of
  // navigation while none runs) are still there to find.
  std::set<UINT> found = oneTap;
  std::map<UINT, std::vector<std::wstring>> captions;
  std::map<UINT, std::wstring> greyed;
  for (const PopupItem& entry : entries) {
    found.insert(entry.id);
    captions[entry.id].push_back(entry.text);
    if (entry.enabled) {
      reached.insert(entry.id);
    } else {
      greyed[entry.id] = entry.text;
    }
  }

  for (const auto& [command, caption] : kCaptioned) {
    SCOPED_TRACE(command);
    EXPECT_TRUE(found.count(command)) << "not within two taps";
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

// ---- The command states of each working state ----

// The states the program is tried in. Each rule below is tried on both
// of its sides: a state where it enables or checks its command and one
// where it does not.
enum State : unsigned {
  kNoProject = 1u << 0,       // the first screen left without a project
  kIdle = 1u << 1,            // a collection project, its line layer edited
  kGpsLine = 1u << 2,         // collecting a line by GPS, the receiver open
  kManualArea = 1u << 3,      // manual collection on an area layer
  kMeasuring = 1u << 4,       // measuring a length
  kNavigating = 1u << 5,      // to a target tapped on the map
  kInspection = 1u << 6,      // an inspection task, its pole layer edited
  kTracking = 1u << 7,        // the line layer edited, tracking turned on
  kReceiverOpen = 1u << 8,    // the line layer edited, the receiver opened by its command
  kZooming = 1u << 9,         // the line layer edited, the zoom-in tool chosen
  kAveraging = 1u << 10,      // a point being averaged on the point layer
  kInserting = 1u << 11,      // an averaged vertex pending on the line layer
  kMeterWork = 1u << 12,      // a meter-reading task
  kAtPole = 1u << 13,         // an inspection task, a pole at the fix
  kMovingFeature = 1u << 14,  // vertex sub-mode 1 holding a point of the point layer
};
constexpr unsigned kEvery = (1u << 15) - 1;
constexpr unsigned kNone = 0;
constexpr State kStates[] = {kNoProject,  kIdle,       kGpsLine,   kManualArea,   kMeasuring,
                             kNavigating, kInspection, kTracking,  kReceiverOpen, kZooming,
                             kAveraging,  kInserting,  kMeterWork, kAtPole,       kMovingFeature};

const char* StateName(State state) {
  switch (state) {
    case kNoProject:
      return "no project";
    case kIdle:
      return "project, idle";
    case kGpsLine:
      return "collecting a line by GPS";
    case kManualArea:
      return "manual area";
    case kMeasuring:
      return "measuring";
    case kNavigating:
      return "navigating";
    case kInspection:
      return "inspection work";
    case kTracking:
      return "tracking";
    case kReceiverOpen:
      return "receiver open";
    case kZooming:
      return "zooming";
    case kAveraging:
      return "averaging a point";
    case kInserting:
      return "inserting a vertex";
    case kMeterWork:
      return "meter work";
    case kAtPole:
      return "inspection at a pole";
    case kMovingFeature:
      return "moving a feature";
  }
  return "?";
}

// Where the rules of the handheld's message maps enable and check a
// command, by state. A command not listed is enabled everywhere and never
// checked.
struct Rule {
  UINT command;
  unsigned enabledIn;
  unsigned checkedIn;
};
// Collection is busy while a line or a point is collected by GPS or an
// averaged vertex is pending.
constexpr unsigned kBusy = kGpsLine | kAveraging | kInserting;
// The receiver is open.
constexpr unsigned kReceiver = kGpsLine | kReceiverOpen | kAveraging | kInserting;
// Vertex editing needs an edit layer, layers and no collection running;
// its vertex sub-modes need a layer that is not of points.
constexpr unsigned kFeatureEdit = kEvery & ~(kNoProject | kBusy);
constexpr unsigned kPointLayer = kInspection | kAtPole | kMeterWork | kAveraging | kMovingFeature;
constexpr unsigned kVertexEdit = kFeatureEdit & ~kPointLayer;
const Rule kRules[] = {
    // The query: layers in the map and no collection running.
    {ID_QUERY, kEvery & ~(kNoProject | kBusy), kNone},
    // Picking a point needs an open project.
    {ID_TOOL_PICK_COORDINATE, kEvery & ~kNoProject, kNone},
    // The tool buttons show the tool chosen.
    {ID_TOOL_ZOOM_IN, kEvery, kZooming},
    // The collection modes are checked by the mode, the manual one only
    // with its stylus tool chosen.
    {ID_COLLECT_GPS, kEvery, kEvery & ~kManualArea},
    {ID_COLLECT_MANUAL, kEvery, kManualArea},
    {ID_MEASURE_PERIMETER, kEvery, kMeasuring},
    // The collection-mode button: in collection work with layers and
    // nothing collecting; in other work with the defect store open, which
    // meter work leaves closed.
    {ID_WORK_COLLECT_MODE, kEvery & ~(kNoProject | kBusy | kMeterWork), kNone},
    // Start and pause: in collection work only in GPS mode with the
    // receiver open and layers, no vertex insert pending and no point
    // being averaged; always in other work.
    {ID_WORK_GPS_COLLECT, kGpsLine | kReceiverOpen | kInspection | kMeterWork | kAtPole, kNone},
    // In inspection work the work button waits for a pole nearby.
    {ID_WORK_BUTTON, kEvery & ~kInspection, kNone},
    // With the receiver open and no insert pending; where it shows, below.
    {ID_WORK_INSERT_POINT, kReceiver & ~kInserting, kNone},
    {ID_VERTEX_MOVE_FEATURE, kFeatureEdit, kMovingFeature},
    {ID_VERTEX_DELETE_FEATURE, kFeatureEdit, kNone},
    {ID_VERTEX_INSERT, kVertexEdit, kNone},
    {ID_VERTEX_EXTEND, kVertexEdit, kNone},
    {ID_VERTEX_MOVE, kVertexEdit, kNone},
    {ID_VERTEX_DELETE, kVertexEdit, kNone},
    // Finishing needs a picked feature.
    {ID_VERTEX_FINISH, kMovingFeature, kNone},
    {ID_GPS_OPEN_CLOSE, kEvery, kReceiver},
    {ID_GPS_BUTTON, kEvery, kReceiver},
    {ID_GPS_TRACKING, kEvery, kTracking},
    {ID_GPS_TRACKING_BUTTON, kEvery, kTracking},
    // The receiver opened by its command shows the coordinate bar.
    {ID_VIEW_COORD_BAR, kEvery, kReceiverOpen},
    // Navigation starts while none runs; its compass and end are there
    // while one does.
    {ID_NAVI_MAP_TARGET, kEvery & ~kNavigating, kNone},
    {ID_NAVI_WAYPOINTS, kEvery & ~kNavigating, kNone},
    {ID_NAVI_OBJECT, kEvery & ~kNavigating, kNone},
    {ID_NAVI_COMPASS, kNavigating, kNone},
    {ID_NAVI_END, kNavigating, kNone},
    // Nothing handles these.
    {ID_SYSTEM_PROJECTS, kNone, kNone},
    {ID_LAYER_NEW, kNone, kNone},
    {ID_LAYER_LOAD, kNone, kNone},
    {ID_LAYER_WEB_BASE_MAP, kNone, kNone},
    {ID_NAVI_MENU, kNone, kNone},
    {ID_SYSTEM_WEB_PROJECTS, kNone, kNone},
    {ID_SYSTEM_TASK_DOWNLOAD, kNone, kNone},
};

// The insert-point button shows while nothing is collecting, in GPS mode,
// on layers whose edit layer is not of points.
constexpr unsigned kInsertPointShown =
    kIdle | kMeasuring | kNavigating | kTracking | kReceiverOpen | kZooming | kInserting;

// A command not listed is enabled in every state and never checked.
Rule RuleOf(UINT command) {
  for (const Rule& rule : kRules)
    if (rule.command == command) return rule;
  return {command, kEvery, kNone};
}
bool ExpectedEnabled(UINT command, State state) { return RuleOf(command).enabledIn & state; }
bool ExpectedChecked(UINT command, State state) { return RuleOf(command).checkedIn & state; }

// One place a command shows, with the state it shows there.
struct Shown {
  std::string place;
  UINT command;
  bool enabled;
  bool checked;
};

struct StateCase {
  QSize screen;
  int workingMode;
  State state;
};

class CommandReachInState : public view_test::ViewTest,
                            public ::testing::WithParamInterface<StateCase> {
 protected:
  // The receiver is opened by its command on the stand-in bridge, which
  // stays heard however long a case takes.
  void SetUp() override {
    ViewTest::SetUp();
    setenv("OMBRIX_GNSS_SILENCE_MS", "600000", 1);
  }
  void TearDown() override {
    ViewTest::TearDown();
    unsetenv("OMBRIX_GNSS_SILENCE_MS");
  }

  // The program in the working mode of the case, brought to its state as
  // the user gets there, but for collection, whose flags are set.
  void Enter() {
    WriteWorkingMode(GetParam().workingMode);
    gnss_test::InstallStandInBridge(folder.path(), "");
    StartView(GetParam().screen);
    frame->GetMenuBar()->show();
    QCoreApplication::processEvents();
    const State state = GetParam().state;
    switch (state) {
      case kNoProject:
        break;
      case kIdle:
      case kGpsLine:
      case kMeasuring:
      case kNavigating:
      case kTracking:
      case kReceiverOpen:
      case kZooming:
      case kInserting:
        OpenWithEditLayer(L"线路层", 3);
        break;
      case kManualArea:
        OpenWithEditLayer(L"地块", 4);
        view->OnCommand(ID_COLLECT_MANUAL);
        break;
      case kAveraging:
      case kMovingFeature:
        OpenProject(CKel_MapperView::kCollectionTask);
        break;
      case kInspection:
      case kAtPole:
        OpenProject(CKel_MapperView::kInspectionTask);
        break;
      case kMeterWork:
        OpenProject(CKel_MapperView::kMeterTask);
        break;
    }
    switch (state) {
      case kGpsLine:
      case kAveraging:
        MainFrameTestAccess::SetGnssOpen(*frame, true);
        Collect().SetCollecting(true);
        break;
      case kInserting:
        MainFrameTestAccess::SetGnssOpen(*frame, true);
        Collect().SetInserting(true);
        break;
      case kMeasuring:
        view->OnCommand(ID_MEASURE_PERIMETER);
        break;
      case kNavigating: {
        const korvath_map::Gis_PointXYZ centre = MapCentre();
        view->NavigateToPoint(centre.x, centre.y);
        break;
      }
      case kTracking:
        frame->OnCommand(ID_GPS_TRACKING);
        break;
      case kReceiverOpen: {
        GpsConfig receiver = Global().GetGpsConfig();
        receiver.HardType = 0;
        Global().StoreGpsConfig(receiver);
        frame->OnCommand(ID_GPS_OPEN_CLOSE);
        ASSERT_TRUE(frame->IsGnssSourceOpen());
        break;
      }
      case kZooming:
        view->OnCommand(ID_TOOL_ZOOM_IN);
        break;
      case kAtPole:
        SetFix(1);
        AddPole(FixPosition());
        FireTimer(CKel_MapperView::kTimerInspection);
        ASSERT_FALSE(view->GetNearbyFeatures().empty());
        break;
      case kMovingFeature: {
        const korvath_map::Gis_PointXYZ centre = MapCentre();
        AddPole(centre);
        view->OnCommand(ID_VERTEX_MOVE_FEATURE);
        const POINT at = Device(centre);
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(at.x, at.y));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(at.x, at.y));
        ASSERT_FALSE(view->GetVertexEditor().storedParts.empty());
        break;
      }
      default:
        break;
    }
    app->OnIdle();
    ClearPopupScript();
    ClearDialogScripts();
    ClearMessageBoxScript();
  }
  // A collection project whose edit layer is `name` of geometry `kind`.
  void OpenWithEditLayer(const wchar_t* name, int kind) {
    OpenProject(CKel_MapperView::kCollectionTask, {name}, kind);
    ASSERT_TRUE(Workspace().SetEditLayerByName(name));
    view->SelectEditLayer(name);
  }

  // Every place a command shows: the buttons of the bars and bands, the
  // view's insert-point button, the entries of the menu's popups and of
  // the popups the view and the bands open. No popup is answered.
  std::vector<Shown> Places() {
    app->OnIdle();
    std::vector<Shown> shown;
    for (QToolBar* toolBar : frame->findChildren<QToolBar*>())
      if (auto* bar = dynamic_cast<CTrueColorCommandBar*>(toolBar))
        for (QAction* action : bar->actions())
          if (const UINT command = action->data().toUInt(); command && !action->isSeparator())
            shown.push_back({"bar " + bar->objectName().toStdString(), command, action->isEnabled(),
                             action->isChecked()});
    if (QPushButton* insert = view->GetInsertPointButton(); insert->isVisible())
      shown.push_back({"view button", ID_WORK_INSERT_POINT, insert->isEnabled(), false});
    ClearPopupScript();
    const UINT menuId = frame->GetMenuBar()->GetMenuId();
    for (size_t popup = 0; popup < FrameMenu(menuId)->popups.size(); ++popup)
      frame->TrackFrameMenu(menuId, popup, QPoint(0, 0), PopupAlign::LeftTop);
    frame->OnCommand(ID_VIEW_NAVI_POPUP);
    frame->OnCommand(ID_VIEW_TOOL_BAR_POPUP);
    for (const UINT dropDown : {ID_WORK_COLLECT_MODE, ID_TOOL_PICK_COORDINATE, ID_WORK_BUTTON})
      frame->OnDropDown(dropDown);
    for (size_t index = 0; index < ShownPopups().size(); ++index)
      for (const PopupItem& item : ShownPopups()[index].items)
        shown.push_back({"popup " + std::to_string(index), item.id, item.enabled, item.checked});
    ClearPopupScript();
    return shown;
  }

  // What a tap may leave behind that the user must be able to end, each
  // with the command that ends it, which must then be enabled.
  void ExpectEverythingLeavable() {
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    const CommandState state = frame->GetCommandState();
    if (state.vertexSubMode != VertexSubMode::None) {
      EXPECT_TRUE(frame->IsCommandEnabled(SubModeCommand(int(state.vertexSubMode))))
          << "vertex sub-mode " << int(state.vertexSubMode);
    }
    if (state.toolCommand && state.toolCommand != ID_NAVI_MAP_TARGET) {
      EXPECT_TRUE(frame->IsCommandEnabled(state.toolCommand)) << "tool " << state.toolCommand;
    }
    if (state.manualToolChosen) {
      EXPECT_TRUE(frame->IsCommandEnabled(ID_COLLECT_GPS));
    }
    if (state.navigating) {
      EXPECT_TRUE(frame->IsCommandEnabled(ID_NAVI_END));
    }
  }
  static UINT SubModeCommand(int subMode) {
    constexpr UINT commands[] = {ID_VERTEX_MOVE_FEATURE, ID_VERTEX_DELETE_FEATURE,
                                 ID_VERTEX_INSERT,       ID_VERTEX_EXTEND,
                                 ID_VERTEX_MOVE,         ID_VERTEX_DELETE};
    return commands[subMode - 1];
  }
};

// Every command shows the same state wherever it shows, and that state is
// its rule's.
TEST_P(CommandReachInState, EachCommandShowsItsRulesStateWhereverItShows) {
  Enter();
  const State state = GetParam().state;
  std::set<UINT> shownCommands;
  for (const Shown& place : Places()) {
    SCOPED_TRACE(place.place + " " + std::to_string(place.command));
    shownCommands.insert(place.command);
    EXPECT_EQ(place.enabled, ExpectedEnabled(place.command, state));
    EXPECT_EQ(place.checked, ExpectedChecked(place.command, state));
  }
  // The rules above are tried where their commands show; the insert-point
  // button shows only where it may be used.
  for (const Rule& rule : kRules) {
    if (rule.command != ID_WORK_INSERT_POINT) {
      EXPECT_TRUE(shownCommands.count(rule.command)) << rule.command;
    }
  }
  EXPECT_EQ(view->GetInsertPointButton()->isVisible(), bool(kInsertPointShown & state));
  // The edit-layer combo box waits for collection.
  EXPECT_EQ(Combo()->isEnabled(), !(kBusy & state));
}

// A tap on any enabled command leaves no dialog or popup open, and nothing
// the user cannot end with the commands then enabled: a vertex sub-mode or
// a tool its own command leaves, manual collection the GPS mode, a
// navigation its end. A tool or bar it toggled is toggled back before the
// next tap.
TEST_P(CommandReachInState, EveryEnabledCommandCanBeTappedAndLeft) {
  Enter();
  // The exit and its question, and About, which runs once the tap is
  // done, are the exit test's.
  const std::set<UINT> elsewhere = {ID_APP_EXIT, ID_VIEW_EXIT, ID_APP_ABOUT};
  std::set<UINT> enabled;
  for (const Shown& place : Places())
    if (place.enabled && !elsewhere.count(place.command)) enabled.insert(place.command);
  for (const UINT command : enabled) {
    SCOPED_TRACE(command);
    const CommandState before = frame->GetCommandState();
    // Questions are declined, so nothing is lost or closed.
    for (int i = 0; i < 4; ++i) QueueMessageBoxAnswer(IDNO);
    frame->OnCommand(command);
    app->OnIdle();
    ExpectEverythingLeavable();
    // Back to the state for the next tap, as the user would get there.
    const CommandState after = frame->GetCommandState();
    const bool toggled = after.toolCommand != before.toolCommand ||
                         after.vertexSubMode != before.vertexSubMode ||
                         after.fullScreen != before.fullScreen ||
                         after.editToolBarShown != before.editToolBarShown ||
                         after.coordBarShown != before.coordBarShown ||
                         after.tracking != before.tracking || after.collecting != before.collecting;
    if (toggled && frame->IsCommandEnabled(command)) frame->OnCommand(command);
    if (frame->GetCommandState().navigating && !before.navigating) frame->OnCommand(ID_NAVI_END);
    if (before.gpsMode && !frame->GetCommandState().gpsMode) frame->OnCommand(ID_COLLECT_GPS);
    app->OnIdle();
    ClearMessageBoxScript();
    ClearDialogScripts();
    ClearPopupScript();
  }
}

// In the basic working mode the login says where it belongs instead of
// waiting for a server the program never pumps; in the network mode it
// opens the login dialog.
TEST_P(CommandReach, TheLoginBelongsToTheNetworkMode) {
  CMainFrame& frame = StartWithProject();
  frame.OnCommand(ID_SYSTEM_LOGIN);
  if (GetParam().workingMode) {
    EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{IDD_LOGIN}));
    EXPECT_TRUE(ShownMessageBoxes().empty());
  } else {
    EXPECT_TRUE(RunDialogIds().empty());
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, L"登录只用于网络版，请先在设置中切换到网络版！");
  }
}

// A caption and a picture changed in the table change the menus, the bars
// and the bands alike, each built from the row; the tour finds buttons and
// entries by their commands.
TEST(CommandTable, MenusBarsAndBandsAreBuiltFromTheRows) {
  std::vector<Command> rows = ProgramCommands().All();
  const auto row = [&rows](unsigned int id) -> Command& {
    return *std::find_if(rows.begin(), rows.end(),
                         [id](const Command& command) { return command.id == id; });
  };
  row(ID_VERTEX_INSERT).tip = L"插点试";
  row(ID_VERTEX_INSERT).picture = ProgramCommands().Picture(ID_GPS_COMPASS);
  row(ID_NAVI_END).caption = L"停止导航";
  row(ID_GPS_COMPASS).caption = L"指南针";
  const CommandTable table(std::move(rows));

  const MenuResource menu = FrameMenu(IDR_MENU_BASIC, table);
  std::map<UINT, std::wstring> captions;
  for (const MenuPopup& popup : menu.popups)
    for (const MenuCommand& entry : popup.commands) captions[entry.id] = entry.text;
  EXPECT_EQ(captions[ID_NAVI_END], L"停止导航");
  EXPECT_EQ(captions[ID_GPS_COMPASS], L"指南针");
  EXPECT_EQ(captions[ID_APP_EXIT], L"退出");

  CTrueColorCommandBar toolBar, editToolBar;
  ASSERT_TRUE(FillToolBar(&toolBar, table, false, false));
  ASSERT_TRUE(FillEditToolBar(&editToolBar, table, false, false));
  EXPECT_EQ(toolBar.GetButton(ID_GPS_COMPASS)->toolTip(), "指南针");
  QMainWindow window;
  CCmdBandHelper bands;
  bands.Create(&window, table);
  for (CTrueColorCommandBar* bar : {&editToolBar, bands.GetCommandBar(CCmdBandHelper::kEditBand)}) {
    QAction* insert = bar->GetButton(ID_VERTEX_INSERT);
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->toolTip(), "插点试");
    // The compass's cell of the command pictures, at the bar's size.
    EXPECT_EQ(bar->GetButtonImage(ID_VERTEX_INSERT), table.Picture(ID_GPS_COMPASS));
  }
  // The program's own rows are untouched.
  EXPECT_EQ(std::wstring(ProgramCommands().Caption(ID_NAVI_END, false)), L"结束导航");
}

// The first states in both working modes; the others, whose rules the
// working mode does not touch, in the mode their work belongs to: the
// tasks' work in the network mode, collection in the basic one.
constexpr unsigned kBothModes =
    kNoProject | kIdle | kGpsLine | kManualArea | kMeasuring | kNavigating | kInspection;
constexpr unsigned kNetworkWork = kMeterWork | kAtPole;

std::vector<StateCase> EveryStateCase() {
  std::vector<StateCase> cases;
  for (const QSize screen : {QSize(240, 320), QSize(480, 640)})
    for (const int workingMode : {0, 1})
      for (const State state : kStates)
        if ((kBothModes & state) || bool(kNetworkWork & state) == bool(workingMode))
          cases.push_back({screen, workingMode, state});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(ScreensModesAndStates, CommandReachInState,
                         ::testing::ValuesIn(EveryStateCase()),
                         [](const ::testing::TestParamInfo<StateCase>& info) {
                           std::string name = std::to_string(info.param.screen.width()) +
                                              (info.param.workingMode ? "Network" : "Basic");
                           for (const char c : std::string(StateName(info.param.state)))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

INSTANTIATE_TEST_SUITE_P(ScreensAndModes, CommandReach,
                         ::testing::Values(Case{QSize(240, 320), 0}, Case{QSize(480, 640), 0},
                                           Case{QSize(240, 320), 1}, Case{QSize(480, 640), 1}));

}  // namespace
}  // namespace program_test
