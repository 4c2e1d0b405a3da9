// The frame's message map through its menus 130 and 374: each command's
// handler, the commands without one, those passed to the map view, and the
// coordinate-system command with and without pending vertices.
#include <QAction>
#include <QTest>

#include "coords/dlg_spacial_ref.h"
#include "gnss_frame_fixture.h"
#include "main/frame_menus.h"
#include "resources/command_table.h"
#include "resources/resource_ids.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "ui/popup_menu.h"
#include "ui_pictures.h"
#include "view/kel_mapper_view.h"
#include "workspace_fixture.h"

namespace program_test {
namespace {

// Issues commands on a live main frame and reads the outcome from records the UI layer keeps:
// popups shown, dialogs run, message boxes asked. A menu pick goes from PopupOf, which finds the
// popup holding the command, through a scripted choice to Open, which tracks that popup; Entry
// reads the last popup shown. Scripts and answers have to be queued before the command runs. The
// records grow during a test, so a test either clears them first or compares with a count taken
// earlier.
class FrameCommands : public GnssFrameTest {
 protected:
  // The entry of `command` in the last popup shown.
  static const PopupItem& Entry(UINT command) {
    // back() needs a popup on record, so a caller opens one before it asks for an entry.
    for (const PopupItem& item : ShownPopups().back().items)
      if (item.id == command) return item;
    ADD_FAILURE() << "no entry " << command;
    // ADD_FAILURE marks the test as failed but does not leave the function, so a value is still
    // due; being static, it outlives the call that returns a reference to it.
    static const PopupItem none{};
    return none;
  }
  // The popup of menu `menuId` that holds `command`.
  static size_t PopupOf(UINT menuId, UINT command) {
    const std::vector<MenuPopup>& popups = FrameMenu(menuId)->popups;
    for (size_t index = 0; index < popups.size(); ++index)
      for (const MenuCommand& entry : popups[index].commands)
        if (entry.id == command) return index;
    ADD_FAILURE() << "no popup holds " << command;
    return 0;
  }
  // Opens the popup of menu `menuId` that holds `command` and picks it.
  static void Choose(CMainFrame& frame, UINT menuId, UINT command) {
    ScriptPopupChoice(command);
    Open(frame, menuId, PopupOf(menuId, command));
  }
  static void Open(CMainFrame& frame, UINT menuId, size_t popup) {
    frame.TrackFrameMenu(menuId, popup, frame.mapToGlobal(QPoint(0, 0)), PopupAlign::LeftTop);
  }
};

TEST_F(FrameCommands, TheMenusNameTheLoginApart) {
  CMainFrame& frame = StartWithReceiver(QSize(240, 320), false);
  const struct {
    UINT menu;
    const wchar_t* login;
  } cases[] = {{IDR_MENU_BASIC, L"登录"}, {IDR_MENU_NETWORK, L"网络连接"}};
  for (const auto& c : cases) {
    Open(frame, c.menu, PopupOf(c.menu, ID_SYSTEM_LOGIN));
    ASSERT_FALSE(ShownPopups().empty());
    EXPECT_EQ(Entry(ID_SYSTEM_LOGIN).text, c.login);
    Open(frame, c.menu, PopupOf(c.menu, ID_GPS_OPEN_CLOSE));
    EXPECT_EQ(Entry(ID_GPS_OPEN_CLOSE).text, L"打开/关闭GPS");
  }
  // Two requests that must show nothing: the collection menu, and an index one past the last popup
  // of the basic menu. The number of popups on record has to stay as it was.
  const size_t shown = ShownPopups().size();
  Open(frame, IDR_MENU_COLLECTION, 0);
  Open(frame, IDR_MENU_BASIC, FrameMenu(IDR_MENU_BASIC)->popups.size());
  EXPECT_EQ(ShownPopups().size(), shown);
}

TEST_F(FrameCommands, EachEntryReachesItsHandler) {
  CMainFrame& frame = StartWithReceiver(QSize(240, 320), false);
  std::vector<Geo_string> errors;
  ASSERT_TRUE(frame.GetView()->GetWorkspaceMgr()->CreateProject(
      L"P1", workspace_test::Gauss117(), {workspace_test::Item(L"A")}, {}, errors));
  const struct {
    UINT command;
    std::vector<UINT> dialogs;  // run, in order
  } cases[] = {
      {ID_GPS_SETTINGS, {146}},
      {ID_GPS_SAT_STATUS, {150}},
      {ID_GPS_COMPASS, {249}},
      {ID_SYSTEM_LOGIN, {}},  // the basic working mode: a message
      {ID_GPS_COORDINATE_SYSTEM, {144}},
      {ID_SYSTEM_PROJECTS, {}},
      {ID_LAYER_NEW, {}},
      {ID_LAYER_LOAD, {}},
      {ID_LAYER_WEB_BASE_MAP, {}},
      {ID_NAVI_MENU, {}},
      {ID_SYSTEM_WEB_PROJECTS, {}},
      {ID_SYSTEM_TASK_DOWNLOAD, {}},
      {ID_SYSTEM_STORAGE_SETTINGS, {}},
      {ID_SYSTEM_VERSION_SETTINGS, {}},
  };
  // Both menus have to hold all 14 commands, which makes 28 picks; PopupOf fails the test for one
  // that is absent.
  for (const UINT menuId : {IDR_MENU_BASIC, IDR_MENU_NETWORK}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.command);
      // Without this the dialogs of earlier picks would still be on record, and the compass would
      // give 146 and 150 before its own 249.
      ClearDialogScripts();
      Choose(frame, menuId, c.command);
      EXPECT_EQ(RunDialogIds(), c.dialogs);
    }
  }
  // Commands of other menus and bars go to the view: undoing a sketch asks
  // first, a tap on the band's status text shows the satellites.
  ClearDialogScripts();
  // The login picks above answered with messages; dropping them leaves the undo question as the
  // only box to count.
  ClearMessageBoxScript();
  // IDNO declines the undo. It is queued first because the command asks while OnCommand is still
  // running.
  QueueMessageBoxAnswer(IDNO);
  frame.OnCommand(ID_COLLECT_UNDO_ALL);
  frame.OnCommand(ID_BAND_STATUS_TEXT);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, L"是否真的要撤销所有编辑点");
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{IDD_SAT_STATUS}));
}

// Each tool-bar button carries its command, its tip and a picture of the
// screen's size; a tap runs the command as its menu entry does.
TEST_F(FrameCommands, TheToolBarsCarryTheirCommandsAtBothScreenSizes) {
  struct Button {
    UINT command;
    const wchar_t* tip;
  };
  const Button tools[] = {{ID_GPS_SETTINGS, L"GPS 设置"},
                          {ID_GPS_SAT_STATUS, L"显示星历状态"},
                          {ID_GPS_COMPASS, L"罗经"},
                          {ID_VIEW_NAVI_POPUP, L"导航"},
                          {ID_QUERY, L"查询"},
                          {ID_GPS_COORDINATE_SYSTEM, L"坐标系统"},
                          {ID_LAYER_EXPORT, L"数据转换"},
                          {ID_VIEW_TOOL_BAR_POPUP, L"工具栏"},
                          {ID_SYSTEM_LOGIN, L"登录"}};
  const Button edits[] = {{ID_MEASURE_AREA, L"面积"},        {ID_MEASURE_PERIMETER, L"周长"},
                          {ID_MEASURE_ANGLE, L"角度"},       {ID_VERTEX_INSERT, L"插入节点"},
                          {ID_VERTEX_EXTEND, L"添加节点"},   {ID_VERTEX_MOVE, L"平移节点"},
                          {ID_VERTEX_DELETE, L"删除节点"},   {ID_VERTEX_FINISH, L"保存"},
                          {ID_COLLECT_UNDO_ONE, L"单步撤销"}};
  // The picture side doubles from 22 to 44, but the bars do not keep to that ratio (28 to 55, 26
  // to 55), so each height is listed by itself.
  const struct {
    QSize screen;
    int side;
    int toolBarHeight;
    int editToolBarHeight;
  } screens[] = {{QSize(240, 320), 22, 28, 26}, {QSize(480, 640), 44, 55, 55}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.side);
    CMainFrame& frame = StartWithReceiver(s.screen, false);
    for (const auto& [bar, buttons] :
         {std::pair(frame.GetToolBar(), std::vector<Button>(std::begin(tools), std::end(tools))),
          std::pair(frame.GetEditToolBar(),
                    std::vector<Button>(std::begin(edits), std::end(edits)))}) {
      for (const Button& b : buttons) {
        SCOPED_TRACE(b.command);
        QAction* action = bar->GetButton(b.command);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->toolTip().toStdWString(), b.tip);
        // The command's own cell of the command pictures.
        EXPECT_EQ(bar->GetButtonImage(b.command), ProgramCommands().Picture(b.command));
        // The cast turns a negative index into a huge one, so this single bound also stops a
        // missing picture before the indexing below.
        ASSERT_LT(size_t(bar->GetButtonImage(b.command)), bar->GetImages().size());
        EXPECT_EQ(bar->GetImages()[size_t(bar->GetButtonImage(b.command))].size(),
                  QSize(s.side, s.side));
      }
    }
    // Every button shows across the screen, none left to the bar's overflow.
    auto allShown = [&](CTrueColorCommandBar* bar, const Button* begin, const Button* end) {
      // Pending layout work has to be done before positions and visibility are read.
      QApplication::processEvents();
      for (const Button* b = begin; b != end; ++b) {
        const QWidget* button = bar->widgetForAction(bar->GetButton(b->command));
        EXPECT_TRUE(button->isVisible()) << b->command;
        // The button's rectangle is moved into frame coordinates and must lie wholly inside the
        // frame; a button cut off at the edge fails although it is visible.
        EXPECT_TRUE(
            frame.rect().contains(QRect(button->mapTo(&frame, QPoint(0, 0)), button->size())))
            << b->command;
      }
    };
    allShown(frame.GetToolBar(), std::begin(tools), std::end(tools));
    // The buttons keep the bar at its height, and the view below it.
    EXPECT_EQ(frame.GetToolBar()->height(), s.toolBarHeight);
    auto tap = [&](CTrueColorCommandBar* bar, UINT command) {
      QTest::mouseClick(bar->widgetForAction(bar->GetButton(command)), Qt::LeftButton);
    };
    ClearDialogScripts();
    tap(frame.GetToolBar(), ID_GPS_COMPASS);
    tap(frame.GetToolBar(), ID_GPS_SETTINGS);
    EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{IDD_COM_PASS, IDD_PORT_SETTING}));
    // Popups of the first screen may still be on record, so the tap is judged by the increase of
    // one.
    const size_t popups = ShownPopups().size();
    tap(frame.GetToolBar(), ID_VIEW_TOOL_BAR_POPUP);
    ASSERT_EQ(ShownPopups().size(), popups + 1);
    EXPECT_EQ(ShownPopups().back().items.front().id, ID_VIEW_EDIT_TOOL_BAR);
    // The measuring buttons show the tool that is on.
    frame.ToggleEditToolBar();
    allShown(frame.GetEditToolBar(), std::begin(edits), std::end(edits));
    EXPECT_EQ(frame.GetEditToolBar()->height(), s.editToolBarHeight);
    // Checked a second time because the edit bar now shares the frame and must not push the main
    // bar's buttons out.
    allShown(frame.GetToolBar(), std::begin(tools), std::end(tools));
    SaveUiPicture(
        frame.grab().toImage(),
        QStringLiteral("main_frame_tool_bars_%1x%2").arg(s.screen.width()).arg(s.screen.height()));
    tap(frame.GetEditToolBar(), ID_MEASURE_PERIMETER);
    frame.OnUpdateCommands();
    EXPECT_TRUE(frame.GetEditToolBar()->GetButton(ID_MEASURE_PERIMETER)->isChecked());
    EXPECT_FALSE(frame.GetEditToolBar()->GetButton(ID_MEASURE_AREA)->isChecked());
    Stop();
  }
}

TEST_F(FrameCommands, TheGpsEntryIsCheckedWhileTheSourceIsOpen) {
  CMainFrame& frame = StartWithReceiver();
  // Closed comes first: the command toggles the source, and one call on the second pass opens it
  // for the checks.
  for (const bool open : {false, true}) {
    if (open) frame.OnCommand(ID_GPS_OPEN_CLOSE);
    ASSERT_EQ(frame.IsGnssSourceOpen(), open);
    Open(frame, IDR_MENU_BASIC, PopupOf(IDR_MENU_BASIC, ID_GPS_OPEN_CLOSE));
    EXPECT_EQ(Entry(ID_GPS_OPEN_CLOSE).checked, open);
    frame.OnUpdateCommands();
    EXPECT_EQ(frame.GetCmdBands().GetCommandBar(0)->GetButton(ID_GPS_OPEN_CLOSE)->isChecked(),
              open);
  }
}

TEST_F(FrameCommands, TheCoordinateSystemShowsTheProjectsOwnWhileNoVertexIsPending) {
  CMainFrame& frame = StartWithReceiver(QSize(240, 320), false);
  CWorkspaceMgr& workspace = *frame.GetView()->GetWorkspaceMgr();
  std::vector<Geo_string> errors;
  const ProjectCoordSys coordSys{workspace_test::kBeijing117, workspace_test::kShifted, 0};
  ASSERT_TRUE(
      workspace.CreateProject(L"P1", coordSys, {workspace_test::Item(L"L", 3)}, {}, errors));
  Geo_string projectSystem, projectParameters;
  // Kept from before the dialog runs: they are both the source of the expected texts and the
  // measure that the project stayed unchanged.
  workspace.GetSpatialReference(projectSystem);
  workspace.GetTransPara(projectParameters);

  // Stays -1 when the scripted dialog never runs, so the check for 2 fails.
  int mode = -1;
  Geo_string shownSystem, shownParameters;
  ClearDialogScripts();  // forgets the start-up's workspace dialog
  // The script runs inside OnCommand below, while the dialog is modal, and writes to the locals it
  // captured by reference.
  ScriptDialog(CDlgSpacialRef::IDD, [&](CDialog& dialog) {
    auto& coordinates = dynamic_cast<CDlgSpacialRef&>(dialog);
    mode = coordinates.GetMode();
    Geo_string name;
    coordinates.GetSpatialRef(name, shownSystem, shownParameters);
    // A change made in the dialog and confirmed stays in the dialog.
    coordinates.GetTransform().SetTransPara(workspace_test::kNoShift);
    coordinates.EndDialog(IDOK);
  });
  frame.OnCommand(ID_GPS_COORDINATE_SYSTEM);
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{CDlgSpacialRef::IDD}));
  EXPECT_EQ(mode, 2);
  // The project's texts go through a transform of the test's own, so that the expected side has
  // the form CCoordTransform writes; the raw texts could differ in form alone.
  CCoordTransform expected;
  ASSERT_TRUE(expected.SetSpatialReference(projectSystem));
  ASSERT_TRUE(expected.SetTransPara(projectParameters));
  Geo_string expectedSystem, expectedParameters;
  expected.GetSpatialReference(expectedSystem);
  expected.GetTransPara(expectedParameters);
  EXPECT_EQ(shownSystem, expectedSystem);
  EXPECT_EQ(shownParameters, expectedParameters);
  // The dialog was confirmed with kNoShift, yet the project must still hold the parameters read
  // before it opened.
  Geo_string after;
  workspace.GetTransPara(after);
  EXPECT_EQ(after, projectParameters);

  // A vertex pending: no dialog.
  ClearDialogScripts();
  // One vertex in layer L is enough to make the command do nothing, though it opened the dialog a
  // moment ago.
  workspace.GetCollectStatus().AddVertex(L"L", {1, 2, 0});
  frame.OnCommand(ID_GPS_COORDINATE_SYSTEM);
  EXPECT_TRUE(RunDialogIds().empty());
  // No sketch of that name: nothing added, nothing pending.
  workspace.GetCollectStatus().AddVertex(L"none", {1, 2, 0});
  EXPECT_FALSE(workspace.GetCollectStatus().HasSketch(L"none"));
}

}  // namespace
}  // namespace program_test
