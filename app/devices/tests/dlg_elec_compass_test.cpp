// The compass dialog off screen on the simulated compass: timer 1 turns
// each reading into the needle and the heading text; a reading without a
// direction, or a failed one, changes nothing; without the compass the
// dialog shows the rose and an empty box; the compass is closed once when
// the dialog ends. Pictures on both screens go to OMBRIX_UI_PICTURES.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "device_compass.h"
#include "devices/compass_heading.h"
#include "devices/dlg_elec_compass.h"
#include "dialog_tidiness.h"
#include "program_folder.h"
#include "screen_mode.h"
#include "ui/compass_ctrl.h"
#include "ui/kels_data_box_ctrl.h"
#include "ui/modal_run.h"
#include "ui_pictures.h"
#include "win/testing/fire_timer.h"

namespace {

class DlgElecCompassTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ClearDialogScripts();
    StopSimulatingCompass();
  }

  // Runs the dialog with `work` done on it.
  void Run(const std::function<void(CDlgElecCompass&)>& work) {
    ScriptDialog(CDlgElecCompass::IDD,
                 [&work](CDialog& dialog) { work(static_cast<CDlgElecCompass&>(dialog)); });
    CDlgElecCompass dialog(nullptr);
    dialog.DoModal();
  }

  ombrix_test::ProgramFolder m_folder;
};

CCompassCtrl* Compass(CDialog& dialog) {
  return static_cast<CCompassCtrl*>(dialog.GetDlgItem(CDlgElecCompass::IDC_COMPASS));
}

CKelsDataBoxCtrl* HeadingBox(CDialog& dialog) {
  return static_cast<CKelsDataBoxCtrl*>(dialog.GetDlgItem(CDlgElecCompass::IDC_HEADING_BOX));
}

// The heading box as it shows itself.
QImage Box(CDialog& dialog) { return HeadingBox(dialog)->grab().toImage(); }

void Tick(CDialog& dialog) {
  ASSERT_TRUE(FireTimerForTest(dialog.GetSafeHwnd(), CDlgElecCompass::kReadTimer));
}

TEST_F(DlgElecCompassTest, ShowsEachReadingThroughTimer1) {
  SimulateCompass({0, 0, 0});
  const double k = kCompassDegreesPerRadian;
  const struct {
    CompassReading reading;
    double needle;
    const wchar_t* text;
  } cases[] = {
      {{10, 99, -10}, std::atan(1.0) * k, L"东北 45.00"},
      {{0, 99, 5}, 180, L"正南 180.00"},
      {{-3, 99, 0}, 270, L"正西 270.00"},
      {{0, 99, -7}, 0, L"正北 0.00"},
      {{7, 99, 0}, 90, L"正东 90.00"},
  };
  Run([&cases](CDlgElecCompass& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "电子罗盘");
    for (const auto& c : cases) {
      SCOPED_TRACE(Geo_string(c.text).toMultiByte());
      const QImage before = Box(dialog);
      SimulateCompass(c.reading);
      Tick(dialog);
      EXPECT_EQ(Compass(dialog)->GetValue(), c.needle);
      EXPECT_EQ(HeadingBox(dialog)->GetText(0), c.text);
      EXPECT_NE(Box(dialog), before);
    }
    // With b below 0 and a growing from 0 the needle runs from 0 towards 90.
    double previous = -1;
    for (int a : {0, 1, 10, 100, 1000, 100000}) {
      SimulateCompass({a, 0, -100});
      Tick(dialog);
      EXPECT_GT(Compass(dialog)->GetValue(), previous) << a;
      EXPECT_LT(Compass(dialog)->GetValue(), 90.0) << a;
      previous = Compass(dialog)->GetValue();
    }
    SimulateCompass({7, 99, 0});
    Tick(dialog);
    // No direction, and a failed reading, leave the last heading shown.
    const QImage shown = Box(dialog);
    SimulateCompass({0, 99, 0});
    Tick(dialog);
    SimulateCompass({10, 99, -10});
    FailSimulatedCompassReadings(1);
    Tick(dialog);
    EXPECT_EQ(Compass(dialog)->GetValue(), 90.0);
    EXPECT_EQ(HeadingBox(dialog)->GetText(0), L"正东 90.00");
    EXPECT_EQ(Box(dialog), shown);
  });
  EXPECT_EQ(SimulatedCompassReadings(), 14);
  EXPECT_EQ(SimulatedCompassOpens(), 1);
  EXPECT_EQ(SimulatedCompassCloses(), 1);
}

TEST_F(DlgElecCompassTest, WithoutTheCompassShowsTheRoseAndAnEmptyBox) {
  Run([](CDlgElecCompass& dialog) {
    const QImage empty = Box(dialog);
    EXPECT_EQ(HeadingBox(dialog)->GetText(0), L"");
    // The timer runs and reads nothing.
    SimulateCompass({10, 0, -10});
    Tick(dialog);
    EXPECT_EQ(Compass(dialog)->GetValue(), 0.0);
    EXPECT_EQ(HeadingBox(dialog)->GetText(0), L"");
    EXPECT_EQ(Box(dialog), empty);
  });
  EXPECT_EQ(SimulatedCompassReadings(), 0);
  EXPECT_EQ(SimulatedCompassCloses(), 0);
}

// Ended by its owner or never run, the dialog closes the compass once.
TEST_F(DlgElecCompassTest, ClosesTheCompassOnceWhenItEnds) {
  SimulateCompass({1, 0, -1});
  {
    CDlgElecCompass dialog(nullptr);
    ScriptDialogResult(CDlgElecCompass::IDD, IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(SimulatedCompassCloses(), 1);
    EXPECT_FALSE(FireTimerForTest(dialog.GetSafeHwnd(), CDlgElecCompass::kReadTimer));
  }
  EXPECT_EQ(SimulatedCompassOpens(), 1);
  EXPECT_EQ(SimulatedCompassCloses(), 1);
  {
    CDlgElecCompass dialog(nullptr);
    dialog.show();
    EXPECT_EQ(SimulatedCompassOpens(), 2);
  }
  EXPECT_EQ(SimulatedCompassCloses(), 2);
}

class DlgElecCompassPictures : public DlgElecCompassTest,
                               public ::testing::WithParamInterface<bool> {};

TEST_P(DlgElecCompassPictures, EveryControlFitsTheScreen) {
  ScreenMode mode(GetParam());
  SimulateCompass({-4, 0, -10});
  Run([](CDlgElecCompass& dialog) {
    EXPECT_EQ(dialog.size(), AssumedScreenSize());
    Tick(dialog);
    ExpectTidy(dialog, CDlgElecCompass::IDC_COMPASS);
    const QRect compass = dialog.GetDlgItem(CDlgElecCompass::IDC_COMPASS)->geometry();
    EXPECT_LE(std::abs(compass.width() - compass.height()), 2);
    SaveUiPicture(OnScreen(dialog), "compass-" + Resolution(GetParam()));
  });
}

INSTANTIATE_TEST_SUITE_P(BothScreens, DlgElecCompassPictures, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
