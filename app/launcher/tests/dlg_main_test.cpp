// The launcher page: which buttons it offers, the pictures it gives them
// and how each button ends the page.
#include "launcher/dlg_main.h"

#include "launcher_fixture.h"
#include "resources/resource_ids.h"
#include "screen_mode.h"
#include "ui/end_dialog_up.h"
#include "ui/screen_metrics.h"

namespace launcher_test {
namespace {

class LauncherTest : public PageTest {
 public:
  void SetUp() override {
    PageTest::SetUp();
    LoadIconLibrary();
  }

  std::unique_ptr<CDlgMain> Page(bool withLibrary = true) {
    return std::make_unique<CDlgMain>(nullptr, map.get(), manager.get(),
                                      withLibrary ? library : nullptr);
  }

  // The page run with `button` pressed: its result, the dialogs run after
  // it in RunDialogIds.
  int Press(int button, bool withLibrary = true) {
    ScriptDialog(CDlgMain::IDD, [button](CDialog& page) { ::Press(page, button); });
    return Page(withLibrary)->DoModal();
  }
};

constexpr int kAllButtons[] = {CDlgMain::IDC_BUTTON_TASK,      CDlgMain::IDC_BUTTON_LAYER,
                               CDlgMain::IDC_BUTTON_COORD_SYS, CDlgMain::IDC_BUTTON_QUERY,
                               CDlgMain::IDC_BUTTON_GNSS_PORT, CDlgMain::IDC_BUTTON_SETTINGS,
                               CDlgMain::IDC_BUTTON_TOOLS,     CDlgMain::IDC_BUTTON_LOGIN};

// Query and coordinate system need layers and no collection in progress;
// the rest is always offered.
TEST_F(LauncherTest, QueryAndCoordinatesNeedLayersAndAnIdleCollection) {
  struct Case {
    bool project, busy, offered;
  } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
  for (const Case& c : cases) {
    if (c.project) {
      ASSERT_TRUE(Create(L"P1", {Item(L"A")}));
    }
    manager->GetCollectStatus().SetCollecting(c.busy);
    auto page = Page();
    page->show();
    for (int id : kAllButtons) {
      const bool gated = id == CDlgMain::IDC_BUTTON_QUERY || id == CDlgMain::IDC_BUTTON_COORD_SYS;
      EXPECT_EQ(ButtonOf(*page, id)->isEnabled(), gated ? c.offered : true)
          << id << " project " << c.project << " busy " << c.busy;
    }
  }
}

// Each button's pair of library pictures by working mode and resolution:
// the first while enabled, the second once disabled.
TEST_F(LauncherTest, ButtonsShowTheirLibraryPictures) {
  struct Icons {
    int button;
    UINT normal, disabled, hiResNormal, hiResDisabled;
  };
  const Icons basicTask{CDlgMain::IDC_BUTTON_TASK, 1000, 1011, 1026, 1036};
  const Icons networkTask{CDlgMain::IDC_BUTTON_TASK, 1004, 1010, 1035, 1045};
  const Icons login{CDlgMain::IDC_BUTTON_LOGIN, 1002, 1018, 1033, 1043};
  const Icons others[] = {{CDlgMain::IDC_BUTTON_LAYER, 1005, 1012, 1027, 1037},
                          {CDlgMain::IDC_BUTTON_COORD_SYS, 1006, 1013, 1028, 1038},
                          {CDlgMain::IDC_BUTTON_QUERY, 1007, 1014, 1029, 1039},
                          {CDlgMain::IDC_BUTTON_GNSS_PORT, 1008, 1015, 1030, 1040},
                          {CDlgMain::IDC_BUTTON_SETTINGS, 1009, 1016, 1031, 1041},
                          {CDlgMain::IDC_BUTTON_TOOLS, 1001, 1017, 1032, 1042}};
  ASSERT_TRUE(Create(L"P1", {Item(L"A")}));
  for (bool network : {false, true}) {
    for (bool hiRes : {false, true}) {
      SetNetworkMode(network);
      ScreenMode screen(hiRes);
      const QSize size = hiRes ? QSize(108, 146) : QSize(54, 73);
      auto page = Page();
      page->show();
      EXPECT_EQ(ButtonOf(*page, CDlgMain::IDC_BUTTON_LOGIN)->isVisible(), network);
      std::vector<Icons> shown(std::begin(others), std::end(others));
      shown.push_back(network ? networkTask : basicTask);
      if (network) shown.push_back(login);
      for (const Icons& icons : shown) {
        CLauncherButton* button = ButtonOf(*page, icons.button);
        const auto trace = ::testing::Message()
                           << icons.button << " network " << network << " hiRes " << hiRes;
        EXPECT_EQ(ShownIcon(button, size), hiRes ? icons.hiResNormal : icons.normal) << trace;
        button->setEnabled(false);
        EXPECT_EQ(ShownIcon(button, size), hiRes ? icons.hiResDisabled : icons.disabled) << trace;
      }
    }
  }
}

// Without the icon library the buttons are plain, the login button is
// still kept from basic mode, and the buttons still work.
TEST_F(LauncherTest, WithoutTheLibraryButtonsArePlainAndWork) {
  ASSERT_TRUE(Create(L"P1", {Item(L"A")}));
  auto page = Page(false);
  page->show();
  for (int id : kAllButtons) EXPECT_EQ(ShownIcon(ButtonOf(*page, id), QSize(54, 73)), 0u) << id;
  EXPECT_FALSE(ButtonOf(*page, CDlgMain::IDC_BUTTON_LOGIN)->isVisible());
  page.reset();

  EXPECT_EQ(Press(CDlgMain::IDC_BUTTON_LAYER, false), kMenuLayers);
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>{CDlgMain::IDD, IDD_LAYER}));
}

// Each button runs its dialog, then ends the page with its code.
TEST_F(LauncherTest, EachButtonRunsItsDialogAndEndsWithItsCode) {
  struct Case {
    bool network;
    int button;
    int result;
    std::vector<UINT> dialogs;  // run after the page itself
  } cases[] = {
      {false, CDlgMain::IDC_BUTTON_TASK, kMenuWorkspace, {}},
      {true, CDlgMain::IDC_BUTTON_TASK, kMenuTaskManager, {IDD_TASK_MANAGE}},
      {false, CDlgMain::IDC_BUTTON_LAYER, kMenuLayers, {IDD_LAYER}},
      {false, CDlgMain::IDC_BUTTON_COORD_SYS, kMenuCoordSys, {144}},
      {false, CDlgMain::IDC_BUTTON_QUERY, kMenuQuery, {IDD_QUERY_DIALOG}},
      {false, CDlgMain::IDC_BUTTON_GNSS_PORT, kMenuGnssPort, {146}},
      {false, CDlgMain::IDC_BUTTON_SETTINGS, kMenuSettings, {561}},
      {false, CDlgMain::IDC_BUTTON_TOOLS, kMenuTools, {562}},
      {true, CDlgMain::IDC_BUTTON_LOGIN, kMenuLogin, {}},
  };
  ASSERT_TRUE(Create(L"P1", {Item(L"A")}));
  for (const Case& c : cases) {
    SetNetworkMode(c.network);
    ClearDialogScripts();
    EXPECT_EQ(Press(c.button), c.result) << c.button << " network " << c.network;
    std::vector<UINT> expected{CDlgMain::IDD};
    expected.insert(expected.end(), c.dialogs.begin(), c.dialogs.end());
    EXPECT_EQ(RunDialogIds(), expected) << c.button << " network " << c.network;
    EXPECT_TRUE(ShownMessageBoxes().empty()) << c.button;
  }
}

// The task manager's chooser page ends the task manager and the page
// with its own code, which the page keeps.
TEST_F(LauncherTest, AnEndGivenFromWithinTheTaskManagerStands) {
  ASSERT_TRUE(Create(L"P1", {Item(L"A")}));
  SetNetworkMode(true);
  for (int code : {1, 2}) {
    ScriptDialog(IDD_TASK_MANAGE, [code](CDialog& manager) { EndDialogUp(&manager, code); });
    EXPECT_EQ(Press(CDlgMain::IDC_BUTTON_TASK), code);
  }
}

// The buttons lie on the screen below the title strip, apart from each
// other, at both resolutions.
TEST_F(LauncherTest, ButtonsFitTheScreen) {
  ASSERT_TRUE(Create(L"P1", {Item(L"A")}));
  SetNetworkMode(true);
  for (bool hiRes : {false, true}) {
    ScreenMode screen(hiRes);
    auto page = Page();
    page->show();
    const QSize screenSize = hiRes ? QSize(480, 640) : QSize(240, 320);
    EXPECT_EQ(page->size(), screenSize);
    std::vector<QRect> placed;
    for (int id : kAllButtons) {
      CLauncherButton* button = ButtonOf(*page, id);
      const QRect box(button->mapTo(page.get(), QPoint(0, 0)), button->size());
      EXPECT_TRUE(QRect(QPoint(0, TitleStripHeight()), screenSize).contains(box)) << id;
      for (const QRect& other : placed) EXPECT_FALSE(box.intersects(other)) << id;
      placed.push_back(box);
    }
    SaveUiPicture(page->grab().toImage(), hiRes ? "launcher-480x640" : "launcher-240x320");
  }
}

}  // namespace
}  // namespace launcher_test
