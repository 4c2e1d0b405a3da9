// The floating dialogs' place: centred on the assumed screen (never the
// real one), below the title bar, not clamped; and kept there.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "resources/resource_ids.h"
#include "screen_mode.h"
#include "ui/modal_run.h"
#include "ui/non_fs_dialog.h"
#include "ui/screen_metrics.h"
#include "ui/soft_input_panel.h"

namespace {

// A floating dialog of any size in pixels.
class SizedDialog : public CNonFSDialog {
 public:
  explicit SizedDialog(QSize size) : CNonFSDialog(IDD_LOGIN, nullptr) { resize(size); }
};

QPoint PlaceOf(QSize size) {
  SizedDialog dialog(size);
  QPoint place;
  ScriptDialog(IDD_LOGIN, [&](CDialog& shown) {
    EXPECT_EQ(shown.size(), size);
    place = shown.pos();
  });
  dialog.DoModal();
  return place;
}

TEST(NonFullScreenDialog, IsCentredOnTheAssumedScreenBelowTheTitleBar) {
  // The real screen is another size, so a dialog centred on it would show.
  ASSERT_NE(QGuiApplication::primaryScreen()->size(), QSize(240, 320));
  ASSERT_NE(QGuiApplication::primaryScreen()->size(), QSize(480, 640));
  const struct {
    bool hiRes;
    QSize size;
    QPoint place;
  } cases[] = {
      {false, {100, 300}, {70, 26}},  // (320 - 300) / 2 = 10 is under the title bar
      {false, {300, 100}, {-30, 110}},
      {false, {241, 95}, {0, 112}},  // -1 / 2 truncates toward zero
      {false, {243, 96}, {-1, 112}},
      {false, {202, 95}, {19, 112}},
      {false, {240, 320}, {0, 26}},
      {true, {400, 600}, {40, 52}},
      {true, {405, 191}, {37, 224}},
      {true, {600, 100}, {-60, 270}},
  };
  for (const auto& c : cases) {
    ScreenMode mode(c.hiRes);
    EXPECT_EQ(PlaceOf(c.size), c.place)
        << c.hiRes << " " << c.size.width() << "x" << c.size.height();
  }
}

TEST(NonFullScreenDialog, IsPlacedOnTheMainWindowsScreen) {
  QWidget frame(nullptr, Qt::FramelessWindowHint);
  frame.setGeometry(300, 200, 240, 320);
  frame.show();
  SetProgramMainWindow(&frame);
  EXPECT_EQ(PlaceOf({100, 300}), QPoint(370, 226));
  SetProgramMainWindow(nullptr);
}

TEST(NonFullScreenDialog, StaysWhereItIsWhenActivatedOrWhenSettingsChange) {
  SizedDialog dialog({202, 95});
  ScriptDialog(IDD_LOGIN, [](CDialog& shown) {
    EXPECT_TRUE(shown.windowFlags().testFlag(Qt::FramelessWindowHint));
    const QRect placed = shown.geometry();
    shown.activateWindow();
    for (QEvent::Type type :
         {QEvent::WindowActivate, QEvent::WindowDeactivate, QEvent::ApplicationFontChange,
          QEvent::LocaleChange, QEvent::ThemeChange, QEvent::StyleChange}) {
      QEvent event(type);
      QCoreApplication::sendEvent(&shown, &event);
    }
    SipShowIM(SIPF_ON);
    SipShowIM(SIPF_OFF);
    shown.hide();
    shown.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.geometry(), placed);
  });
  dialog.DoModal();
}

}  // namespace
