// The altimeter: readings of the simulated sensor once a timer tick, the
// calibration through its menu bar and option dialog, and what it does
// without a sensor, with a failing one, and without its menu bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "device_pressure.h"
#include "devices/press_bar_dlg.h"
#include "devices/press_option_dlg.h"
#include "devices/thermometer.h"
#include "menu_bar_access.h"
#include "resources/resource_ids.h"
#include "screen_mode.h"
#include "ui/menu_bar.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "ui/soft_input_panel.h"
#include "ui_pictures.h"
#include "win/testing/fire_timer.h"

namespace {

// A test sets up the simulated sensor, opens the altimeter through RunAltimeter and fires the read
// timer by hand, so it decides when each reading happens. The gauge's text, reference and offset
// then tell what the reading or the calibration did. The simulated sensor and the refusal of menu
// bars are shared by the whole program, so both are put back after each test.
class Altimeter : public ::testing::Test {
 protected:
  void TearDown() override {
    StopSimulatingPressureSensor();
    MenuBarTestAccess::Refuse(false);
  }
};

// Runs the altimeter with `work` done while it is open.
void RunAltimeter(const std::function<void(CDlgPressBar&)>& work) {
  // If the script were never called, the checks inside `work` would be skipped and the test would
  // pass without testing anything; the flag turns that into a failure.
  bool ran = false;
  ScriptDialog(CDlgPressBar::IDD, [&](CDialog& dialog) {
    ran = true;
    work(static_cast<CDlgPressBar&>(dialog));
  });
  CDlgPressBar altimeter(nullptr);
  altimeter.DoModal();
  EXPECT_TRUE(ran);
}

void Tick(CDlgPressBar& altimeter) {
  // The call also checks that the timer exists: firing fails once a dialog has no timer of that
  // id.
  EXPECT_TRUE(FireTimerForTest(altimeter.GetSafeHwnd(), CDlgPressBar::kReadTimer));
}

// "校准" with `height` typed into the option dialog and OK pressed.
void Calibrate(CDlgPressBar& altimeter, const QString& height) {
  // The option dialog opens and closes inside trigger() below, so its script must be in place
  // first.
  ScriptDialog(CDlgPressOption::IDD, [height](CDialog& dialog) {
    auto* edit = static_cast<QLineEdit*>(dialog.GetDlgItem(CDlgPressOption::IDC_EDIT_HEIGHT));
    EXPECT_EQ(edit->text(), "0");
    edit->setText(height);
    QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(IDOK)), Qt::LeftButton);
  });
  // Menu actions carry their command id in decimal as the object name, which is how the lookup
  // finds this one.
  auto* command = altimeter.findChild<QAction*>(QString::number(ID_PRESS_CALIBRATE));
  ASSERT_NE(command, nullptr);
  command->trigger();
}

TEST_F(Altimeter, ShowsTheHeightOfEachReading) {
  SimulatePressureSensor(9000000);
  RunAltimeter([](CDlgPressBar& altimeter) {
    Cthermometer* gauge = altimeter.GetGauge();
    // A reading counts hundredths of a pascal: 9000000 is 90000 Pa, or 900.000 hPa. That equals
    // the gauge's starting reference, so the height is 0. A pressure 100 Pa lower gives 9.02 m,
    // and one 100 Pa higher gives the same height with a minus sign.
    const struct {
      std::int32_t reading;
      const wchar_t* readout;
    } cases[] = {
        {9000000, L"当前气压:900.000hPa\r\n当前高度:0.00米"},
        {8990000, L"当前气压:899.000hPa\r\n当前高度:9.02米"},
        {9010000, L"当前气压:901.000hPa\r\n当前高度:-9.02米"},
    };
    for (const auto& c : cases) {
      SimulatePressureSensor(c.reading);
      Tick(altimeter);
      EXPECT_EQ(gauge->ReadoutText(), c.readout);
    }
    // Every reading is followed by the second query.
    EXPECT_EQ(SimulatedPressureQueries(),
              (std::vector<DWORD>{IOCTL_PRESSURE_READ, IOCTL_PRESSURE_AUX, IOCTL_PRESSURE_READ,
                                  IOCTL_PRESSURE_AUX, IOCTL_PRESSURE_READ, IOCTL_PRESSURE_AUX}));
  });
}

TEST_F(Altimeter, CalibrationMakesThePressureNowTheReference) {
  SimulatePressureSensor(10132500);
  RunAltimeter([](CDlgPressBar& altimeter) {
    Cthermometer* gauge = altimeter.GetGauge();
    // No tick has run yet, so the reference of 101325 Pa checked below can only come from a
    // reading that the calibration takes itself.
    Calibrate(altimeter, "50");
    EXPECT_EQ(RunDialogIds().back(), CDlgPressOption::IDD);
    EXPECT_EQ(gauge->GetReference(), 101325.0f);
    EXPECT_EQ(gauge->GetOffset(), 50.0f);
    Tick(altimeter);
    // The pressure equals the reference, so the height shown is the offset alone.
    EXPECT_EQ(gauge->ReadoutText(), L"当前气压:1013.250hPa\r\n当前高度:50.00米");

    // Cancel changes nothing.
    SimulatePressureSensor(9000000);
    // The sensor now gives 90000 Pa, so a cancelled calibration that still took the pressure would
    // show in the reference.
    ScriptDialogResult(CDlgPressOption::IDD, IDCANCEL);
    altimeter.findChild<QAction*>("33016")->trigger();
    EXPECT_EQ(gauge->GetReference(), 101325.0f);
    EXPECT_EQ(gauge->GetOffset(), 50.0f);
  });
}

// Without a sensor the timer still runs and the gauge keeps its values; a
// calibration sets only the offset. A reading that fails does the same as
// no sensor: the last pressure and height stay on screen.
TEST_F(Altimeter, WithoutAnAnswerTheGaugeKeepsWhatItShows) {
  SimulateNoPressureSensor();
  RunAltimeter([](CDlgPressBar& altimeter) {
    Cthermometer* gauge = altimeter.GetGauge();
    // The text is compared with itself, since only its staying the same matters here. The second
    // tick also proves that the timer outlives a tick without an answer.
    const std::wstring before = gauge->ReadoutText();
    Tick(altimeter);
    Tick(altimeter);
    EXPECT_EQ(gauge->ReadoutText(), before);
    Calibrate(altimeter, "30");
    EXPECT_EQ(gauge->GetOffset(), 30.0f);
    // The reference is still the one the gauge starts with.
    EXPECT_EQ(gauge->GetReference(), 90000.0f);
  });

  StopSimulatingPressureSensor();
  SimulatePressureSensor(8990000);
  RunAltimeter([](CDlgPressBar& altimeter) {
    Cthermometer* gauge = altimeter.GetGauge();
    Tick(altimeter);
    const std::wstring shown = L"当前气压:899.000hPa\r\n当前高度:9.02米";
    EXPECT_EQ(gauge->ReadoutText(), shown);
    // Just one reading fails, and the tick uses it up. That is why the failure is ordered again
    // before the calibration, which takes a reading of its own.
    FailSimulatedPressureReadings(1);
    Tick(altimeter);
    EXPECT_EQ(gauge->ReadoutText(), shown);
    FailSimulatedPressureReadings(1);
    Calibrate(altimeter, "12.5");
    EXPECT_EQ(gauge->GetOffset(), 12.5f);
    EXPECT_EQ(gauge->GetReference(), 90000.0f);
    Tick(altimeter);
    // The sensor answers again: 89900 Pa against the unchanged reference of 90000 gives 9.02 m,
    // and the new offset of 12.5 makes it 21.52.
    EXPECT_EQ(gauge->ReadoutText(), L"当前气压:899.000hPa\r\n当前高度:21.52米");
  });
}

// A bar that cannot be made closes the altimeter before it shows; the
// program's event loop goes on (it would end with 1 if asked to quit).
TEST_F(Altimeter, WithoutItsMenuBarOnlyTheDialogCloses) {
  SimulatePressureSensor(9000000);
  MenuBarTestAccess::Refuse(true);
  QEventLoop loop;
  int result = 0;
  // Started from the timer, DoModal runs inside the outer loop, as it does in a running program.
  // The second timer is set only after DoModal has returned, so the exit code 7 proves that the
  // outer loop still handles events.
  QTimer::singleShot(0, [&] {
    CDlgPressBar altimeter(nullptr);
    result = altimeter.DoModal();
    EXPECT_FALSE(altimeter.isVisible());
    QTimer::singleShot(0, [&] { loop.exit(7); });
  });
  EXPECT_EQ(loop.exec(), 7);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(RunDialogIds().empty());
}

// Full screen, the gauge above the menu bar across the bottom, which holds
// "设置" with "校准"; pictures at both resolutions.
TEST_F(Altimeter, LaysOutTheGaugeAboveItsMenuBar) {
  SimulatePressureSensor(10132500);
  for (bool hiRes : {false, true}) {
    SCOPED_TRACE(hiRes);
    // The mode must be set before the altimeter is made, and it ends with this pass of the loop.
    ScreenMode mode(hiRes);
    RunAltimeter([hiRes](CDlgPressBar& altimeter) {
      EXPECT_EQ(altimeter.windowTitle(), QStringLiteral("气压测高计"));
      const QSize screen = hiRes ? QSize(480, 640) : QSize(240, 320);
      EXPECT_EQ(altimeter.size(), screen);
      auto* bar = altimeter.findChild<CMenuBar*>();
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->GetMenuId(), CDlgPressBar::IDR_MENU);
      ASSERT_EQ(bar->actions().size(), 1);
      EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("设置"));
      const QList<QAction*> commands = bar->actions()[0]->menu()->actions();
      ASSERT_EQ(commands.size(), 1);
      EXPECT_EQ(commands[0]->text(), QStringLiteral("校准"));
      EXPECT_EQ(commands[0]->objectName(), "33016");

      Cthermometer* gauge = altimeter.GetGauge();
      EXPECT_EQ(altimeter.GetDlgItem(CDlgPressBar::IDC_GAUGE), gauge);
      // Both rectangles are moved into the dialog's coordinates, so they can be compared whatever
      // widgets lie between.
      const QRect gaugeOnDialog(gauge->mapTo(&altimeter, QPoint(0, 0)), gauge->size());
      const QRect barOnDialog(bar->mapTo(&altimeter, QPoint(0, 0)), bar->size());
      // QRect's bottom() is the last row inside the rectangle, so a bar at the screen's edge ends
      // at height - 1, and a gauge that touches the bar without overlap ends one row above its
      // top.
      EXPECT_EQ(barOnDialog.bottom(), screen.height() - 1);
      EXPECT_EQ(barOnDialog.width(), screen.width());
      EXPECT_EQ(gaugeOnDialog.bottom() + 1, barOnDialog.top());
      // The mask drops the alpha byte, leaving only red, green and blue to compare.
      EXPECT_EQ(gauge->Snapshot().pixel(3, 3) & 0xFFFFFF, 0xCCE8CFu);

      Tick(altimeter);
      SaveUiPicture(altimeter.grab().toImage(), hiRes ? "altimeter-480x640" : "altimeter-240x320");
    });
  }
}

TEST(PressOption, IsTemplate629WithTheHeightAsANumber) {
  // Spaces around the number and an exponent are accepted, but a decimal comma is not. A refused
  // text gives one message box and IDCANCEL, and the height stays at the 7 set before.
  const struct {
    QString typed;
    int result;
    double height;
    bool refused;
  } cases[] = {
      {"50", IDOK, 50.0, false},    {" -12.75 ", IDOK, -12.75, false}, {"1e3", IDOK, 1000.0, false},
      {"abc", IDCANCEL, 7.0, true}, {"", IDCANCEL, 7.0, true},         {"1,5", IDCANCEL, 7.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // The number of boxes is checked per case, so those of the case before must go.
    ClearMessageBoxScript();
    ScriptDialog(CDlgPressOption::IDD, [&](CDialog& dialog) {
      auto* edit = static_cast<QLineEdit*>(dialog.GetDlgItem(CDlgPressOption::IDC_EDIT_HEIGHT));
      EXPECT_EQ(edit->text(), "7");
      edit->setText(c.typed);
      QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(IDOK)), Qt::LeftButton);
    });
    CDlgPressOption option(nullptr);
    EXPECT_EQ(option.GetTemplateId(), IDD_PRESS_OPTION);
    option.SetHeight(7.0);
    EXPECT_EQ(option.DoModal(), c.result);
    EXPECT_EQ(option.GetHeight(), c.height);
    // This has to be an assertion, because the first box is read next and an empty list has none.
    ASSERT_EQ(ShownMessageBoxes().size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(ShownMessageBoxes()[0].text, L"请输入一个数字。");
    }
  }
}

TEST(PressOption, TheSoftInputPanelFollowsTheStylus) {
  for (bool hiRes : {false, true}) {
    ScreenMode mode(hiRes);
    ScriptDialog(CDlgPressOption::IDD, [hiRes](CDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("校准高度"));
      QWidget* edit = dialog.GetDlgItem(CDlgPressOption::IDC_EDIT_HEIGHT);
      // The panel is hidden first so that the click on the edit box must be what shows it. It is
      // shown again before the second hiding click, so the label and the bare dialog surface are
      // each proved to hide it.
      SipShowIM(SIPF_OFF);
      QTest::mouseClick(edit, Qt::LeftButton);
      EXPECT_TRUE(SipIsShown());
      QTest::mouseClick(dialog.findChild<QLabel*>(), Qt::LeftButton);
      EXPECT_FALSE(SipIsShown());
      QTest::mouseClick(edit, Qt::LeftButton);
      EXPECT_TRUE(SipIsShown());
      QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(2, dialog.height() - 2));
      EXPECT_FALSE(SipIsShown());
      SaveUiPicture(dialog.grab().toImage(),
                    hiRes ? "press-option-480x640" : "press-option-240x320");
    });
    CDlgPressOption option(nullptr);
    option.DoModal();
  }
}

}  // namespace
