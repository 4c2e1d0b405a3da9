// The timed message window: how long a message stays, a second message,
// closing by hand, and the tinted pane.
#include <gtest/gtest.h>

#include <QTest>

#include "frame/dlg_process_msg.h"
#include "message_pane_picture.h"
#include "ui/rgba_color_ctrl.h"
#include "win/testing/fire_timer.h"

namespace {

// Passes on whether the window's tick timer could be fired, so the tests also read a false result
// as a stopped timer.
BOOL Tick(CDlgProcessMsg& window) {
  return FireTimerForTest(window.GetSafeHwnd(), CDlgProcessMsg::kTickTimer);
}

TEST(TimedMessageWindow, HidesAfterTheWholeSecondsOfItsDuration) {
  // The expected ticks are the duration in seconds rounded up, and at least one: 2500 needs 3,
  // 1001 needs 2, and 0 still takes 1.
  const struct {
    DWORD duration;
    int ticks;
  } cases[] = {{3000, 3}, {2500, 3}, {0, 1}, {1000, 1}, {1001, 2}};
  for (const auto& c : cases) {
    CDlgProcessMsg window;
    window.hide();
    window.ShowMessage(L"电量不足", c.duration);
    // Runs through the ticks before the last one, so a case with a single tick skips it.
    for (int tick = 1; tick < c.ticks; ++tick) {
      ASSERT_TRUE(Tick(window)) << c.duration;
      EXPECT_TRUE(window.isVisible()) << c.duration << " tick " << tick;
    }
    ASSERT_TRUE(Tick(window)) << c.duration;
    EXPECT_FALSE(window.isVisible()) << c.duration;
    EXPECT_FALSE(Tick(window)) << c.duration << ": the timer stopped";
  }
}

TEST(TimedMessageWindow, ASecondMessageGetsItsOwnFullDuration) {
  CDlgProcessMsg window;
  window.ShowMessage(L"任务已下载", 3000);
  ASSERT_TRUE(Tick(window));
  ASSERT_TRUE(Tick(window));
  // One tick of the first message is still left here. The window must outlast the next tick and
  // hide on the one after, which fails if the old count carries over.
  window.ShowMessage(L"数据已发送", 2000);
  auto* pane = window.findChild<CRgbaColorCtrl*>("1283");
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(Rgb(pane->grab()), PaneShowing(L"数据已发送", pane->size()));
  ASSERT_TRUE(Tick(window));
  EXPECT_TRUE(window.isVisible());
  ASSERT_TRUE(Tick(window));
  EXPECT_FALSE(window.isVisible());
}

TEST(TimedMessageWindow, ClosingOrOkByHandLeavesTheTimerToHideItAgain) {
  const struct {
    const char* name;
    std::function<void(CDlgProcessMsg&)> dismiss;
  } cases[] = {
      {"close", [](CDlgProcessMsg& w) { w.close(); }},
      {"OK", [](CDlgProcessMsg& w) { w.OnCommand(IDOK); }},
      {"escape", [](CDlgProcessMsg& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
  };
  for (const auto& c : cases) {
    CDlgProcessMsg window;
    window.ShowMessage(L"电量不足", 2000);
    c.dismiss(window);
    EXPECT_FALSE(window.isVisible()) << c.name;
    // Dismissing hides the window but does not stop the timer, so both ticks of the 2000 still
    // fire, and only the third finds no timer.
    ASSERT_TRUE(Tick(window)) << c.name;
    ASSERT_TRUE(Tick(window)) << c.name;
    EXPECT_FALSE(window.isVisible()) << c.name;
    EXPECT_FALSE(Tick(window)) << c.name;
    // It shows again for the next message.
    window.ShowMessage(L"再次", 0);
    EXPECT_TRUE(window.isVisible()) << c.name;
  }
}

TEST(TimedMessageWindow, ThePaneShowsItsTintOverTheCheckerboard) {
  CDlgProcessMsg window;
  window.ShowMessage(L"", 3000);
  auto* pane = window.findChild<CRgbaColorCtrl*>("1283");
  ASSERT_NE(pane, nullptr);
  const QImage shown = pane->grab().toImage();
  // (200, 109, 100) at alpha 200 over the grey squares 128 and 192.
  EXPECT_EQ(shown.pixel(4, 4) & 0xFFFFFF, qRgb(184, 113, 106) & 0xFFFFFF);
  // Red here is (200 * 200 + 192 * 55) / 255 = 198.3, and green comes to 126.9 and is expected as
  // 126, so fractions are dropped.
  EXPECT_EQ(shown.pixel(12, 4) & 0xFFFFFF, qRgb(198, 126, 119) & 0xFFFFFF);
  EXPECT_EQ(window.windowFlags().testFlag(Qt::FramelessWindowHint), true);
}

}  // namespace
