// The compass dialog run from the view's command, over the view's
// navigation and the live GNSS records: "N/A" with the source closed, the
// dial turned to the course while not navigating, distance and turn while
// navigating, nothing changed without a position, and never a question.
// Pictures on both screens go to OMBRIX_UI_PICTURES.
#include <functional>

#include "dialog_tidiness.h"
#include "frame_test_access.h"
#include "navigation/com_pass.h"
#include "resources/resource_ids.h"
#include "ui/compass_ctrl.h"
#include "ui/kels_data_box_ctrl.h"
#include "ui_pictures.h"
#include "view_fixture.h"

namespace view_test {
namespace {

CCompassCtrl* Compass(CDialog& dialog) {
  return static_cast<CCompassCtrl*>(dialog.GetDlgItem(CComPass::IDC_COMPASS));
}
CKelsDataBoxCtrl* DistanceBox(CDialog& dialog) {
  return static_cast<CKelsDataBoxCtrl*>(dialog.GetDlgItem(CComPass::IDC_DISTANCE_BOX));
}
CKelsDataBoxCtrl* TurnBox(CDialog& dialog) {
  return static_cast<CKelsDataBoxCtrl*>(dialog.GetDlgItem(CComPass::IDC_TURN_BOX));
}

class ComPassTest : public ViewTest {
 protected:
  // The dialog, as the navigation popup opens it, with `work` done on it.
  void Run(const std::function<void(CDialog&)>& work) {
    ScriptDialog(CComPass::IDD, [&work](CDialog& dialog) { work(dialog); });
    view->OnCommand(ID_NAVI_COMPASS);
    EXPECT_EQ(RunDialogIds(), std::vector<UINT>{CComPass::IDD});
  }
  static void Tick(CDialog& dialog) {
    ASSERT_TRUE(FireTimerForTest(dialog.GetSafeHwnd(), CComPass::kTickTimer));
  }
  struct Shown {
    std::wstring distanceTitle, distance, turnTitle, turn;
    double pointer;
    float dial;
    bool operator==(const Shown&) const = default;
  };
  static Shown Read(CDialog& dialog) {
    return {DistanceBox(dialog)->GetTitle(), DistanceBox(dialog)->GetText(0),
            TurnBox(dialog)->GetTitle(),     TurnBox(dialog)->GetText(0),
            Compass(dialog)->GetValue(),     Compass(dialog)->GetDialValue()};
  }
};

TEST_F(ComPassTest, WithTheSourceClosedItShowsNotAvailableAndReadsNothing) {
  StartView();
  OpenProject();
  SetFix(1, 30);
  view->NavigateToPoint(0, 0);
  Run([](CDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "罗经");
    const Shown closed{L"距离(KM)", L"N/A", L"偏航角(°)", L"N/A", 0, 0};
    EXPECT_EQ(Read(dialog), closed);
    Tick(dialog);
    EXPECT_EQ(Read(dialog), closed);
  });
}

// Rows: navigating and how far north the target lies, the course; what
// the boxes and the compass show after a tick.
TEST_F(ComPassTest, EachTickShowsTheCourseAndWhileNavigatingTheTarget) {
  StartView();
  MainFrameTestAccess::SetGnssOpen(*frame, true);
  OpenProject();
  SetFix(1);
  const Gis_PointXYZ fix = FixPosition();
  const struct {
    bool navigating;
    double north, course;
    Shown shown;
  } cases[] = {
      {false, 0, 30, {L"距离(KM)", L"", L"偏航角(°)", L"", 0, 330}},
      {true, 1500, 30, {L"距离(KM)", L"1.50", L"偏航角(°)", L"L30", 0, 330}},
      {true, -800.5, 20, {L"距离(M)", L"800", L"偏航角(°)", L"R160", 180, 340}},
      {false, 0, 90, {L"距离(M)", L"", L"偏航角(°)", L"", 180, 270}},
  };
  Run([&](CDialog& dialog) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.north);
      if (c.navigating)
        view->NavigateToPoint(fix.x, fix.y + c.north);
      else
        view->OnEndNavigation();
      SetFix(1, c.course);
      Tick(dialog);
      EXPECT_EQ(Read(dialog), c.shown);
    }
  });
}

// Without a position the last reading stays; a target within its radius
// is never asked about here.
TEST_F(ComPassTest, NoPositionChangesNothingAndArrivalIsNotAsked) {
  StartView();
  MainFrameTestAccess::SetGnssOpen(*frame, true);
  OpenProject();
  SetFix(1, 10);
  const Gis_PointXYZ fix = FixPosition();
  view->NavigateToPoint(fix.x, fix.y + 5.5);
  Run([&](CDialog& dialog) {
    Tick(dialog);
    const Shown near{L"距离(M)", L"5", L"偏航角(°)", L"L10", 0, 350};
    EXPECT_EQ(Read(dialog), near);
    SetFix(0, 100);
    Tick(dialog);
    EXPECT_EQ(Read(dialog), near);
  });
  QCoreApplication::processEvents();
  EXPECT_TRUE(ShownMessageBoxes().empty());
  NaviTarget target;
  ASSERT_TRUE(view->GetNaviPointDb().GetTarget(0, target));
  EXPECT_EQ(target.reached, 0);
}

class ComPassPictures : public ComPassTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ComPassPictures, EveryControlFitsTheScreen) {
  StartView(GetParam() ? QSize(480, 640) : QSize(240, 320));
  MainFrameTestAccess::SetGnssOpen(*frame, true);
  OpenProject();
  SetFix(1, 30);
  const Gis_PointXYZ fix = FixPosition();
  view->NavigateToPoint(fix.x + 900, fix.y + 1200);
  Run([](CDialog& dialog) {
    EXPECT_EQ(dialog.size(), AssumedScreenSize());
    Tick(dialog);
    ExpectTidy(dialog, CComPass::IDC_COMPASS);
    SaveUiPicture(OnScreen(dialog), "com-pass-" + Resolution(GetParam()));
  });
}

INSTANTIATE_TEST_SUITE_P(BothScreens, ComPassPictures, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
}  // namespace view_test
