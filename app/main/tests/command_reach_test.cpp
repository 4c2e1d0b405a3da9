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
#include "true_color_command_bar.h"
#include "workspace_fixture.h"
#include "workspace_mgr.h"

namespace program_test {
namespace {

// The commands a user must reach, with the caption they are given where a
// menu shows them (null: a picture or our own word).
const std::map<UINT, const wchar_t*> kCaptioned = {
    // The frame.
    {32788, L"GPS 设置"},
    {32785, L"打开/关闭GPS"},
    {32848, nullptr},
    {32786, L"显示星历状态"},
    {32889, L"罗经"},
    {32890, L"打开/关闭追踪"},
    {32886, nullptr},
    {32959, nullptr},  // "登录" or "网络连接", by menu
    {32999, L"坐标系统"},
    {32998, L"存储设置"},
    {33012, L"版本设置"},
    {32776, L"全屏"},
    // The application.
    {32806, L"退出"},
    {57664, nullptr},
    // The view: its launcher, the popups of menus 314 and 356.
    {33014, nullptr},
    {33021, nullptr},
    {33016, nullptr},
    {33017, nullptr},
    {33019, nullptr},
    {33020, nullptr},
    {32939, L"编辑工具栏"},
    {32864, L"显示坐标"},
    {32994, L"GPS采集"},
    {32992, L"手动采集"},
    {32995, L"保存采集"},
    {32803, L"全部撤销"},
    {32804, L"单步撤销"},
    {32893, L"面积"},
    {32894, L"周长"},
    {32895, L"角度"},
};

// Shown in the menus, without a handler.
const std::map<UINT, const wchar_t*> kWithoutHandler = {
    {32991, L"项目"}, {32808, L"新建图层"}, {32807, L"加载图层"}, {33002, L"网络底图"},
    {32887, L"导航"}, {33008, L"网络项目"}, {33003, L"任务下载"},
};

// Every command the three message maps handle (the identify chooser's
// 50072 to 50122 aside).
const std::set<UINT> kHandled = {
    // The frame.
    32788, 32785, 32848, 32786, 32889, 32890, 32886, 32959, 32999, 32998, 33012, 32776,
    // The application.
    32806, 57664, 57600, 57601,
    // The view.
    32774, 32775, 32780, 32773, 32777, 32935, 33021, 32893, 32894, 32895, 32905, 32906, 32907,
    32913, 32908, 32909, 32911, 32994, 32992, 50015, 50016, 50017, 50021, 32995, 32803, 32804, 3,
    50034, 50036, 45968, 33014, 32885, 32996, 33015, 33005, 33007, 33016, 33017, 33019, 33020,
    33024, 33022, 33013, 32892, 32939, 32864, 32938, 32795};

// The view's commands that open a popup of their own.
constexpr UINT kPopupCommands[] = {33013, 32892, 50015};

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
  EXPECT_EQ(frame.GetMenuBar()->GetMenuId(), GetParam().workingMode ? kMenuNetwork : kMenuBasic);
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
  EXPECT_EQ(captions[CMainFrame::kCmdLogin], std::vector<std::wstring>{login});
  for (const UINT command : reached) {
    const bool identify = command >= 50072 && command <= 50122;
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
  const struct { UINT command; } exits[] = {{CKel_MapperApp::kCmdExit}, {33015}};
  for (const auto& exit : exits) {
    SCOPED_TRACE(exit.command);
    ClearMessageBoxScript();
    QueueMessageBoxAnswer(IDNO);
    frame.OnCommand(exit.command);
    ASSERT_TRUE(Eventually([] { return !ShownMessageBoxes().empty(); }));
    EXPECT_EQ(ShownMessageBoxes()[0].text, L"您真的要退出程序？");
    EXPECT_EQ(app->GetMainWnd(), &frame);
  }
  frame.OnCommand(CKel_MapperApp::kCmdAbout);
  EXPECT_TRUE(Eventually([] { return !RunDialogIds().empty(); }));
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{100}));
}

// Full screen gives the map the room of the bands and the top tool bars;
// the command bar and the menu stay, and the same command brings all back.
TEST_P(CommandReach, FullScreenLeavesTheWayBack) {
  CMainFrame& frame = StartWithProject();
  const int before = frame.GetView()->height();
  frame.OnCommand(CMainFrame::kCmdFullScreen);
  EXPECT_TRUE(frame.IsCommandChecked(CMainFrame::kCmdFullScreen));
  for (int band = 0; band < CCmdBandHelper::kBandCount; ++band)
    EXPECT_FALSE(frame.GetCmdBands().GetCommandBar(band)->isVisible()) << band;
  EXPECT_TRUE(frame.GetCommandBar()->isVisible());
  EXPECT_TRUE(frame.GetMenuBar()->isVisible());
  ASSERT_TRUE(Eventually([&] { return frame.GetView()->height() > before; }));

  frame.OnCommand(CMainFrame::kCmdFullScreen);
  EXPECT_FALSE(frame.IsCommandChecked(CMainFrame::kCmdFullScreen));
  for (int band = 0; band < CCmdBandHelper::kBandCount; ++band)
    EXPECT_TRUE(frame.GetCmdBands().GetCommandBar(band)->isVisible()) << band;
  EXPECT_TRUE(Eventually([&] { return frame.GetView()->height() == before; }));
}

// In an open collection task the arrow of the collection-mode button opens
// its popup, 50 pixels in from the frame's right edge.
TEST_P(CommandReach, TheCollectModeArrowOpensItsPopupInACollectionTask) {
  CMainFrame& frame = StartWithProject();
  ASSERT_EQ(frame.GetView()->GetWorkspaceMgr()->GetTaskType(), CKel_MapperView::kCollectionTask);
  frame.OnDropDown(50015);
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
