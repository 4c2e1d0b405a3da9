// The coordinate-system dialog on both screens, on each of its tabs in the
// modes that show different controls: every control inside its window,
// none over another, every text inside its control. With
// OMBRIX_UI_PICTURES naming a folder, each is also saved there as a PNG.

#include <QScrollBar>
#include <algorithm>

#include "coords/dlg_ellipsoid.h"
#include "coords/dlg_gps_emend.h"
#include "coords/dlg_projection.h"
#include "coords/dlg_seven_setting.h"
#include "dialog_tidiness.h"
#include "screen_mode.h"
#include "spacial_ref_fixture.h"
#include "ui/tab_sheet.h"
#include "ui_pictures.h"

namespace coords_test {
namespace {

using Dlg = CDlgSpacialRef;

// Whatever of the page lies below its bottom, its scroll bar reaches.
void ExpectReachable(CDialog& page, int anyId) {
  QWidget* area = page.GetDlgItem(anyId)->parentWidget();
  int bottom = 0;
  for (QWidget* control : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (control->isVisible()) bottom = std::max(bottom, control->geometry().bottom() + 1);
  if (bottom <= page.height()) return;
  auto* coordPage = dynamic_cast<CCoordPage*>(&page);
  ASSERT_NE(coordPage, nullptr);
  ASSERT_NE(coordPage->GetScrollBar(), nullptr);
  EXPECT_TRUE(coordPage->GetScrollBar()->isVisible());
}

class SpacialRefLayout : public SpacialRefTest, public ::testing::WithParamInterface<bool> {
 protected:
  void Check(Dlg& dialog, const QString& name) {
    ExpectTidy(dialog, Dlg::IDC_TAB);
    SaveUiPicture(OnScreen(dialog), name + "-" + Resolution(GetParam()));
  }
  ScreenMode m_screen{GetParam()};
};

TEST_P(SpacialRefLayout, EveryTabInModesZeroAndTwo) {
  for (const int mode : {0, 2}) {
    auto dialog = Open(mode);
    EXPECT_EQ(dialog->size(), AssumedScreenSize());
    // A page with an id on it, for each of the first three tabs.
    CDialog* pages[] = {dialog->GetEllipsoidPage(), dialog->GetProjectionPage(),
                        dialog->GetParameterPage()};
    const int ids[] = {CDlgEllipsoid::IDC_COMBO_TARGET, CDlgProjection::IDC_COMBO_KIND,
                       CDlgSevenSetting::IDC_COMBO_TYPE};
    for (int tab = 0; tab < 4; ++tab) {
      SCOPED_TRACE(tab);
      dialog->SetCurPage(tab);
      if (tab < 3) {
        ExpectTidy(*pages[tab], ids[tab]);
        ExpectReachable(*pages[tab], ids[tab]);
        EXPECT_TRUE(
            QRect(QPoint(), dialog->GetTabSheet()->size()).contains(pages[tab]->geometry()));
      } else {
        // The calibration page does not scroll: all of it fits its sheet.
        CDlgGpsEmend& page = *dialog->GetCalibrationPage();
        ExpectTidy(page, CDlgGpsEmend::IDC_ADD);
        EXPECT_TRUE(QRect(QPoint(), dialog->GetTabSheet()->size()).contains(page.geometry()));
      }
      Check(*dialog, QString("spatial-ref-mode%1-tab%2").arg(mode).arg(tab));
    }
  }
}

TEST_P(SpacialRefLayout, FourParametersAndTheWgs84Message) {
  auto dialog = Open(1, kBeijing117, kDefaultRefPara);
  dialog->SetCurPage(2);
  ExpectTidy(*dialog->GetParameterPage(), CDlgSevenSetting::IDC_COMBO_TYPE);
  ExpectReachable(*dialog->GetParameterPage(), CDlgSevenSetting::IDC_COMBO_TYPE);
  Check(*dialog, "spatial-ref-four-parameters");

  auto wgs = Open(1, kWgs84, kDefaultRefPara);
  wgs->SetCurPage(2);
  auto* message = Item<QLabel>(*wgs->GetParameterPage(), CDlgSevenSetting::IDC_STATIC_MESSAGE);
  // The words wrap within the page.
  EXPECT_LE(message->heightForWidth(message->width()), message->height());
  Check(*wgs, "spatial-ref-wgs84-parameters");
}

INSTANTIATE_TEST_SUITE_P(Screens, SpacialRefLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
}  // namespace coords_test
