// The platform dialog and the full-screen base: dialog units, covering the
// assumed screen, the title strip's OK, the ways a dialog ends, and the
// initialisation's place in the run.
#include <gtest/gtest.h>

#include <thread>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "screen_mode.h"
#include "ui/ad_screen_dlg.h"
#include "ui/modal_run.h"
#include "ui/screen_metrics.h"
#include "ui/title_strip.h"
#include "win/testing/fire_timer.h"
#include "win/timers.h"
#include "win/window_messages.h"

namespace {

// The test pages are built with this id, and ScriptDialog is given the same one so that its script
// runs on them.
constexpr UINT kPage = 301;

// A page that notes its commands and initialisations; its Cancel may be
// refused, as some pages do while they work.
class NotingPage : public CAdScreenDlg {
 public:
  NotingPage() : CAdScreenDlg(kPage, nullptr) {
    AddButton(1003, QStringLiteral("应用"), {7, 7, 50, 14});
  }

  // Visibility is noted before the base class does its part, so it tells the state at the moment
  // initialisation begins.
  BOOL OnInitDialog() override {
    visibleAtInit = isVisible();
    ++initialisations;
    return CAdScreenDlg::OnInitDialog();
  }
  BOOL OnCommand(UINT id) override {
    commands.push_back(id);
    return CAdScreenDlg::OnCommand(id);
  }
  // Leaving out the base call is what refuses: the dialog is ended there, so without it the page
  // stays open.
  void OnCancel() override {
    if (!refuseCancel) {
      CAdScreenDlg::OnCancel();
    }
  }

  std::vector<UINT> commands;
  int initialisations = 0;
  // Starts as true so that a page whose initialisation never ran fails the check for false.
  bool visibleAtInit = true;
  bool refuseCancel = false;
};

// Found by object name, as the button sits in the title strip and not among the numbered controls.
// Its parent widget is the strip itself, which the tests use to reach it. A page without a visible
// strip still has the button, only hidden.
QPushButton* TitleOk(CDialog& dialog) {
  return dialog.findChild<QPushButton*>(QString::fromLatin1(CTitleStrip::kOkName));
}

// Each edge is scaled and rounded down, and the size is the difference of the edges. On the small
// screen x grows by 1.5: left 7 becomes 10 and right 7 + 121 = 128 becomes 192, so the width is
// 182, where scaling 121 alone would give 181.
TEST(ScreenMetrics, DialogUnitsBecomePixelsEdgeByEdge) {
  const struct {
    bool hiRes;
    QRect units;
    QRect pixels;
  } cases[] = {
      {false, {0, 0, 135, 43}, {0, 0, 202, 69}},  {false, {7, 6, 121, 12}, {10, 9, 182, 20}},
      {false, {1, 1, 1, 1}, {1, 1, 2, 2}},        {true, {0, 0, 135, 43}, {0, 0, 405, 139}},
      {true, {7, 6, 121, 12}, {21, 19, 363, 39}},
  };
  for (const auto& c : cases) {
    ScreenMode mode(c.hiRes);
    EXPECT_EQ(MapDialogRect(c.units), c.pixels) << c.hiRes << " " << c.units.x();
  }
}

TEST(AdScreenDialog, CoversTheAssumedScreenBelowItsTitleStrip) {
  const struct {
    bool hiRes;
    QSize screen;
    int strip;
  } cases[] = {{false, {240, 320}, 26}, {true, {480, 640}, 52}};
  for (const auto& c : cases) {
    ScreenMode mode(c.hiRes);
    // The script is registered first because DoModal returns only when the run is over; the checks
    // happen inside it. The script does not end the page, yet the run still finishes.
    ScriptDialog(kPage, [&](CDialog& page) {
      EXPECT_EQ(page.geometry(), QRect(QPoint(0, 0), c.screen));
      EXPECT_EQ(TitleOk(page)->parentWidget()->geometry(), QRect(0, 0, c.screen.width(), c.strip));
      EXPECT_EQ(page.GetDlgItem(1003)->parentWidget()->geometry(),
                QRect(0, c.strip, c.screen.width(), c.screen.height() - c.strip));
      EXPECT_TRUE(page.windowFlags().testFlag(Qt::FramelessWindowHint));
    });
    NotingPage page;
    page.DoModal();
  }
}

// A page in its owner's window: the owner's size, no strip, the content
// from the top-left corner, on either screen.
class ChildPage : public CDialog {
 public:
  explicit ChildPage(QWidget* owner) : CDialog(kPage, owner) {
    SetPageStyle();
    AddButton(1003, QStringLiteral("应用"), {7, 7, 50, 14});
  }
};

TEST(PlatformDialog, APageHasNoTitleStripAndKeepsTheSizeItsOwnerGives) {
  for (const bool hiRes : {false, true}) {
    ScreenMode mode(hiRes);
    QWidget owner;
    owner.resize(AssumedScreenSize());
    ChildPage page(&owner);
    // Qt::Widget makes the page a child inside its owner rather than a window, so the geometry set
    // next is in the owner's coordinates. Reparenting also hides a widget, hence the later show.
    page.setParent(&owner, Qt::Widget);
    page.setGeometry(10, 30, 200, 150);
    owner.show();
    page.show();
    EXPECT_EQ(page.geometry(), QRect(10, 30, 200, 150));
    EXPECT_FALSE(TitleOk(page)->isVisible());
    EXPECT_EQ(page.GetDlgItem(1003)->parentWidget()->geometry(), QRect(0, 0, 200, 150));
    EXPECT_EQ(page.GetDlgItem(1003)->geometry(), MapDialogRect({7, 7, 50, 14}));
  }
}

TEST(AdScreenDialog, DrawsItsCaptionAndOkInTheStripAcrossTheTop) {
  const QColor strip(0x1c, 0x4f, 0x9c);
  for (bool hiRes : {false, true}) {
    ScreenMode mode(hiRes);
    QImage picture;
    // The picture must be taken during the run, while the page is on the screen, and is kept in a
    // variable that outlives the script.
    ScriptDialog(kPage, [&](CDialog& page) { picture = page.grab().toImage(); });
    NotingPage page;
    page.setWindowTitle(QStringLiteral("坐标系统设置"));
    page.DoModal();

    ASSERT_EQ(picture.size(), AssumedScreenSize());
    const int height = TitleStripHeight();
    // Counts the bright pixels of an area, those with a lightness above 200 of 255. The strip's
    // blue is far darker, so what is counted is text or button.
    const auto whiteIn = [&](QRect area) {
      int white = 0;
      for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
          white += picture.pixelColor(x, y).lightness() > 200;
        }
      }
      return white;
    };
    EXPECT_EQ(picture.pixelColor(1, 1), strip) << hiRes;
    EXPECT_EQ(picture.pixelColor(1, height - 1), strip) << hiRes;
    EXPECT_NE(picture.pixelColor(1, height), strip) << hiRes;
    // The caption's text on the left, the OK button on the right.
    EXPECT_GT(whiteIn({0, 0, picture.width() / 2, height}), 20 * (hiRes ? 4 : 1)) << hiRes;
    EXPECT_GT(whiteIn({picture.width() * 3 / 4, 0, picture.width() / 4, height}), 40) << hiRes;
    // The gap between caption and button must hold nothing bright. At a width of 240 it covers
    // columns 120 to 175, stopping 4 short of the quarter where the button is looked for.
    EXPECT_EQ(whiteIn({picture.width() / 2, 0, picture.width() / 4 - 4, height}), 0) << hiRes;
  }
}

TEST(AdScreenDialog, FollowsTheMainWindowOnTheDesktop) {
  QWidget frame(nullptr, Qt::FramelessWindowHint);
  frame.setGeometry(60, 40, 240, 320);
  frame.show();
  SetProgramMainWindow(&frame);
  ScriptDialog(kPage, [](CDialog& page) { EXPECT_EQ(page.pos(), QPoint(60, 40)); });
  NotingPage page;
  page.DoModal();
  // The main window is set for the whole program and this frame lives only in this test, so it is
  // withdrawn before the frame is destroyed. The screen's origin then falls back to (0, 0).
  SetProgramMainWindow(nullptr);
  EXPECT_EQ(AssumedScreenOrigin(), QPoint(0, 0));
}

TEST(AdScreenDialog, ShowsTheCaptionInItsTitleStrip) {
  NotingPage page;
  page.setWindowTitle(QStringLiteral("图层管理"));
  const auto labels = TitleOk(page)->parentWidget()->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0]->text(), QStringLiteral("图层管理"));
}

// The commands column tells the routes apart. The strip's OK and a direct OnCommand are noted as
// commands, while Escape and closing reach OnCancel without one. The page's own button is noted
// but ends nothing, so that run finishes with IDCANCEL by itself.
TEST(AdScreenDialog, EndsByTheCommandsItIsGiven) {
  const struct {
    const char* how;
    std::function<void(CDialog&)> act;
    bool refuseCancel;
    int result;
    std::vector<UINT> commands;
  } cases[] = {
      {"title-strip OK",
       [](CDialog& d) { QTest::mouseClick(TitleOk(d), Qt::LeftButton); },
       false,
       IDOK,
       {IDOK}},
      {"Escape", [](CDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false, IDCANCEL, {}},
      {"closed", [](CDialog& d) { d.close(); }, false, IDCANCEL, {}},
      {"own button",
       [](CDialog& d) {
         QTest::mouseClick(static_cast<QPushButton*>(d.GetDlgItem(1003)), Qt::LeftButton);
       },
       false,
       IDCANCEL,
       {1003}},
      {"command 2", [](CDialog& d) { d.OnCommand(IDCANCEL); }, false, IDCANCEL, {IDCANCEL}},
      {"refused close",
       [](CDialog& d) {
         d.close();
         QTest::keyClick(&d, Qt::Key_Escape);
         EXPECT_TRUE(d.isVisible());
         // EndDialog does not ask OnCancel, so it ends even a page that refuses, and its argument
         // becomes DoModal's result.
         d.EndDialog(5);
       },
       true,
       5,
       {}},
  };
  for (const auto& c : cases) {
    ScriptDialog(kPage, c.act);
    NotingPage page;
    page.refuseCancel = c.refuseCancel;
    EXPECT_EQ(page.DoModal(), c.result) << c.how;
    EXPECT_EQ(page.commands, c.commands) << c.how;
  }
}

// Two runs and a plain show share one initialisation. With no script registered, a run ends by
// itself with IDCANCEL.
TEST(AdScreenDialog, InitialisesOnceBeforeItFirstAppears) {
  NotingPage page;
  EXPECT_EQ(page.DoModal(), IDCANCEL);
  EXPECT_EQ(page.DoModal(), IDCANCEL);
  page.show();
  page.hide();
  EXPECT_EQ(page.initialisations, 1);
  EXPECT_FALSE(page.visibleAtInit);
  EXPECT_EQ(page.GetDlgItem(1003)->objectName(), QStringLiteral("1003"));
  EXPECT_EQ(page.GetDlgItem(1004), nullptr);
  EXPECT_EQ(page.GetTemplateId(), kPage);
}

// A dialog that has nothing to show ends while it initialises.
class EmptyPage : public CAdScreenDlg {
 public:
  EmptyPage() : CAdScreenDlg(kPage, nullptr) {}
  BOOL OnInitDialog() override {
    CAdScreenDlg::OnInitDialog();
    EndDialog(IDCANCEL);
    return TRUE;
  }
};

TEST(AdScreenDialog, EndedWhileInitialisingItIsNeverShown) {
  EmptyPage page;
  EXPECT_EQ(page.DoModal(), IDCANCEL);
  // A page that ends while initialising does not count as a dialog that was run.
  EXPECT_TRUE(RunDialogIds().empty());
  EmptyPage shownByHand;
  // A plain show initialises the page too, so the same early end must keep it hidden.
  shownByHand.show();
  EXPECT_FALSE(shownByHand.isVisible());
}

// A page that works on what other threads post it and on its timer, as
// the settings pages do with the NTRIP session's news.
class ListeningPage : public CAdScreenDlg {
 public:
  ListeningPage() : CAdScreenDlg(kPage, nullptr) {}
  std::vector<std::pair<UINT, WPARAM>> heard;

 protected:
  // Notes each message and handles none, so what is heard is what arrived through the handle, in
  // order of arrival.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
    heard.emplace_back(message, wParam);
    return 0;
  }
};

TEST(AdScreenDialog, HearsPostedMessagesAndItsTimersThroughItsHandle) {
  ListeningPage page;
  // The handle is fetched on the page's own thread, and the poster gets only this value, never the
  // page.
  HWND window = page.GetSafeHwnd();
  std::thread poster([window] { PostMessage(window, NTRIP_MSG_TABLE_OK, 7, 0); });
  poster.join();
  // A minute is far longer than the test, so the timer does not fire by itself; the next line
  // fires it by hand.
  ASSERT_EQ(SetTimer(window, 1, 60000, nullptr), 1u);
  ASSERT_TRUE(FireTimerForTest(window, 1));
  // QTest's own comparison macros report to QTest only: gtest would never
  // see them fail.
  ASSERT_TRUE(QTest::qWaitFor([&page] { return page.heard.size() == 2; }));
  // The timer is heard first although the post was made earlier: the posted message waits until
  // qWaitFor lets events run.
  EXPECT_EQ(page.heard[0], std::make_pair(WM_TIMER, WPARAM{1}));
  EXPECT_EQ(page.heard[1], std::make_pair(NTRIP_MSG_TABLE_OK, WPARAM{7}));
}

}  // namespace
