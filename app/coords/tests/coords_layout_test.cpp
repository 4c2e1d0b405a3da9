// The point input dialog and the calibration page on both screens: every
// control inside, none over another, every text inside its control. With
// OMBRIX_UI_PICTURES naming a folder, each is also saved there as a PNG.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTabBar>

#include "coords/dlg_gps_emend.h"
#include "coords/dlg_input_pt.h"
#include "coords_fixture.h"
#include "dialog_tidiness.h"
#include "host_double.h"
#include "program_folder.h"
#include "screen_mode.h"
#include "target_transform.h"
#include "ui/list_ctrl_cl.h"
#include "ui/modal_run.h"
#include "ui/tab_sheet.h"
#include "ui_pictures.h"

namespace {

using namespace coords_test;
using Input = CDlgInputPt;

// A full-screen dialog whose content area holds the tab sheet, as the
// coordinate-system dialog's does.
class Frame : public CDialog {
 public:
  Frame() : CDialog(144, nullptr) {}
  QWidget* Content() const { return GetContentArea(); }
};

class CoordsLayout : public ::testing::TestWithParam<bool> {
 protected:
  void TearDown() override { ClearDialogScripts(); }

  QString Name(const char* what) const { return QString(what) + "-" + Resolution(GetParam()); }

  ombrix_test::ProgramFolder m_folder;
  ScreenMode m_mode{GetParam()};
};

TEST_P(CoordsLayout, PointInput) {
  const auto check = [this](const char* name) {
    return [this, name](CDialog& dialog) {
      EXPECT_EQ(dialog.size(), AssumedScreenSize());
      EXPECT_EQ(dialog.windowTitle(), "控制点");
      ExpectTidy(dialog, Input::IDC_NAME);
      SaveUiPicture(OnScreen(dialog), Name(name));
      if (std::string(name) != "input-point-filled") return;
      Item<QCheckBox>(dialog, Input::IDC_DMS)->click();
      ExpectTidy(dialog, Input::IDC_NAME);
      SaveUiPicture(OnScreen(dialog), Name("input-point-dms"));
    };
  };
  ScriptDialog(Input::IDD, check("input-point-empty"));
  Input empty;
  empty.DoModal();

  ScriptDialog(Input::IDD, check("input-point-filled"));
  Input filled;
  filled.SetPoint(
      Point(L"北京控制点12", 4419123.456, 449876.125, 52.478, 39.90612345, 116.39154321, 44.125));
  filled.DoModal();
}

// The page as the fourth tab of a full-screen sheet, over points of which
// two are checked; and with a WGS 84 target, where it only says why not.
TEST_P(CoordsLayout, CalibrationPage) {
  Store({Point(L"K1", 4373215.678, 449820.123, 40.5, 39.2413, 116.5428, 38.2),
         Point(L"北京控制点12", 4380104.25, 461021.5, 62.25, 39.2701, 117.0915, 60.1),
         Point(L"K3", 4401992.125, 452310.875, 35, 39.4204, 117.0301, 33.75)});
  HostDouble host;
  host.m_transform = Target(kEllipsoidBeijing1954, kProjectionGauss);
  Frame screen;
  screen.setWindowTitle("坐标系统设置");
  screen.show();
  CTabSheet sheet(screen.Content());
  sheet.setGeometry(screen.Content()->rect());
  std::vector<std::unique_ptr<CDialog>> others;
  for (const wchar_t* title : {L"椭球", L"投影", L"参数"}) {
    others.push_back(std::make_unique<CDialog>(500, nullptr));
    sheet.AddPage(title, others.back().get(), 500);
  }
  CDlgGpsEmend page(host);
  sheet.AddPage(L"校正", &page, CDlgGpsEmend::IDD);
  sheet.show();
  sheet.Show();
  sheet.SetCurSel(3);
  ASSERT_TRUE(page.isVisible());
  auto* list = Item<CListCtrlCl>(page, CDlgGpsEmend::IDC_LIST);
  ASSERT_EQ(list->GetItemCount(), 3);
  list->SetCheck(0, TRUE);
  list->SetCheck(1, TRUE);
  int row = 1;
  list->SelectRow(row);
  page.grab();
  ExpectTidy(page, CDlgGpsEmend::IDC_ADD);
  EXPECT_TRUE(page.rect().contains(page.GetDlgItem(CDlgGpsEmend::IDC_GROUP)->geometry()));
  SaveUiPicture(screen.grab().toImage(), Name("calibration-page"));

  host.m_transform.SetTargetEllipsoid(EllipsoidParam(kEllipsoidWgs84));
  page.grab();
  EXPECT_FALSE(page.isEnabled());
  SaveUiPicture(screen.grab().toImage(), Name("calibration-page-wgs84"));
  for (auto& other : others) other->setParent(nullptr);
  page.setParent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, CoordsLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
