// The frame's message map through its menus 130 and 374: each command's
// handler, the commands without one, those passed to the map view, and the
// coordinate-system command with and without pending vertices.
#include "dlg_spacial_ref.h"
#include "frame_menus.h"
#include "gnss_frame_fixture.h"
#include "kel_mapper_view.h"
#include "message_box.h"
#include "modal_run.h"
#include "popup_menu.h"
#include "workspace_fixture.h"

namespace program_test {
namespace {

class FrameCommands : public GnssFrameTest {
 protected:
  // The entry of `command` in the last popup shown.
  static const PopupItem& Entry(UINT command) {
    for (const PopupItem& item : ShownPopups().back().items)
      if (item.id == command) return item;
    ADD_FAILURE() << "no entry " << command;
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
  } cases[] = {{kMenuBasic, L"登录"}, {kMenuNetwork, L"网络连接"}};
  for (const auto& c : cases) {
    Open(frame, c.menu, PopupOf(c.menu, CMainFrame::kCmdLogin));
    ASSERT_FALSE(ShownPopups().empty());
    EXPECT_EQ(Entry(CMainFrame::kCmdLogin).text, c.login);
    Open(frame, c.menu, PopupOf(c.menu, CMainFrame::kCmdGpsOpenClose));
    EXPECT_EQ(Entry(CMainFrame::kCmdGpsOpenClose).text, L"打开/关闭GPS");
  }
  const size_t shown = ShownPopups().size();
  Open(frame, 356, 0);
  Open(frame, kMenuBasic, FrameMenu(kMenuBasic)->popups.size());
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
      {32788, {146}}, {32786, {150}}, {32889, {249}}, {32959, {473}}, {32999, {144}},
      {32991, {}},    {32808, {}},    {32807, {}},    {33002, {}},    {32887, {}},
      {33008, {}},    {33003, {}},    {32998, {}},    {33012, {}},
  };
  for (const UINT menuId : {kMenuBasic, kMenuNetwork}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.command);
      ClearDialogScripts();
      ClearStandInCalls();
      Choose(frame, menuId, c.command);
      EXPECT_EQ(RunDialogIds(), c.dialogs);
      EXPECT_TRUE(StandInCalls().empty());
    }
  }
  // Commands of other menus and bars go to the view: undoing a sketch asks
  // first, a tap on the band's status text shows the satellites.
  ClearStandInCalls();
  ClearDialogScripts();
  ClearMessageBoxScript();
  QueueMessageBoxAnswer(IDNO);
  frame.OnCommand(32803);
  frame.OnCommand(CCmdBandHelper::kStatusTextId);
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, L"是否真的要撤销所有编辑点");
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{150}));
}

TEST_F(FrameCommands, TheGpsEntryIsCheckedWhileTheSourceIsOpen) {
  CMainFrame& frame = StartWithReceiver();
  for (const bool open : {false, true}) {
    if (open) frame.OnCommand(CMainFrame::kCmdGpsOpenClose);
    ASSERT_EQ(frame.m_bGnssOpen, open);
    Open(frame, kMenuBasic, PopupOf(kMenuBasic, CMainFrame::kCmdGpsOpenClose));
    EXPECT_EQ(Entry(CMainFrame::kCmdGpsOpenClose).checked, open);
    frame.OnUpdateCommands();
    EXPECT_EQ(
        frame.GetCmdBands().GetCommandBar(0)->GetButton(CMainFrame::kCmdGpsOpenClose)->isChecked(),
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
  workspace.GetSpatialReference(projectSystem);
  workspace.GetTransPara(projectParameters);

  int mode = -1;
  Geo_string shownSystem, shownParameters;
  ClearDialogScripts();  // forgets the start-up's workspace dialog
  ScriptDialog(CDlgSpacialRef::IDD, [&](CDialog& dialog) {
    auto& coordinates = dynamic_cast<CDlgSpacialRef&>(dialog);
    mode = coordinates.GetMode();
    Geo_string name;
    coordinates.GetSpatialRef(name, shownSystem, shownParameters);
    // A change made in the dialog and confirmed stays in the dialog.
    coordinates.GetTransform().SetTransPara(workspace_test::kNoShift);
    coordinates.EndDialog(IDOK);
  });
  frame.OnCommand(CMainFrame::kCmdCoordinateSystem);
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{CDlgSpacialRef::IDD}));
  EXPECT_EQ(mode, 2);
  CCoordTransform expected;
  ASSERT_TRUE(expected.SetSpatialReference(projectSystem));
  ASSERT_TRUE(expected.SetTransPara(projectParameters));
  Geo_string expectedSystem, expectedParameters;
  expected.GetSpatialReference(expectedSystem);
  expected.GetTransPara(expectedParameters);
  EXPECT_EQ(shownSystem, expectedSystem);
  EXPECT_EQ(shownParameters, expectedParameters);
  Geo_string after;
  workspace.GetTransPara(after);
  EXPECT_EQ(after, projectParameters);

  // A vertex pending: no dialog.
  ClearDialogScripts();
  workspace.GetCollectStatus().AddVertex(L"L", {1, 2, 0});
  frame.OnCommand(CMainFrame::kCmdCoordinateSystem);
  EXPECT_TRUE(RunDialogIds().empty());
  // No sketch of that name: nothing added, nothing pending.
  workspace.GetCollectStatus().AddVertex(L"none", {1, 2, 0});
  EXPECT_FALSE(workspace.GetCollectStatus().HasSketch(L"none"));
}

}  // namespace
}  // namespace program_test
