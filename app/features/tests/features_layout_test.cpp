// The attribute dialog on both screens, both pages: every control inside
// the dialog, none over another, every text inside its control, the pages'
// own controls inside the sheet. With OMBRIX_UI_PICTURES naming a folder,
// each is also saved there as a PNG.
#include <gtest/gtest.h>

#include <QTabBar>
#include <cmath>

#include "dialog_tidiness.h"
#include "features/dlg_position.h"
#include "features_fixture.h"
#include "screen_mode.h"
#include "ui/tab_sheet.h"
#include "ui_pictures.h"

namespace features_test {
namespace {

// The bool parameter picks the screen, true for high resolution. The tests check and save from
// inside the driver passed to Run, while the dialog is open.
class FeaturesLayout : public FeatureDialogTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    FeatureDialogTest::SetUp();
    SetAssumedScreenHiRes(GetParam());
    // Without this table the ledger button is disabled in collection work.
    Ledger("create table \"杆塔\"(\"使用者\" text);");
  }
  void TearDown() override {
    // The assumed screen is global state, so it goes back to normal for the tests that follow.
    SetAssumedScreenHiRes(false);
    FeatureDialogTest::TearDown();
  }
  // The page's controls lie inside the sheet's page area.
  static void ExpectInsideSheet(CDialog& dialog, int pageId, std::initializer_list<int> ids) {
    auto* sheet = Item<CTabSheet>(dialog, Dlg::IDC_TAB);
    CDialog* page = nullptr;
    // Pages are told apart by template id, since both are child dialogs of the sheet.
    for (CDialog* child : sheet->findChildren<CDialog*>())
      if (child->GetTemplateId() == UINT(pageId)) page = child;
    // A failed ASSERT leaves only this helper; the caller's later steps still run.
    ASSERT_NE(page, nullptr);
    for (int id : ids) {
      QWidget* control = page->GetDlgItem(id);
      ASSERT_NE(control, nullptr) << id;
      // The corner is taken in the sheet's coordinates, so the page's own offset counts too.
      const QRect inSheet(control->mapTo(sheet, QPoint(0, 0)), control->size());
      EXPECT_TRUE(sheet->rect().contains(inSheet)) << id;
    }
  }
  void Save(CDialog& dialog, const char* what) {
    SaveUiPicture(OnScreen(dialog),
                  QString("attribute-table-") + what + "-" + Resolution(GetParam()));
  }
};

TEST_P(FeaturesLayout, ANewPoleOnTheAttributePage) {
  // Left unstored, so the dialog treats the pole as new and shows its cancel button.
  const Feature pole = NewFeature(kPoles, {At(1, 2)});
  pole->SetValueText(0, Geo_string(L"东门路口北侧1号杆").toMultiByte().c_str());
  Run(kPoles, pole, [&](CDialog& dialog) {
    ExpectTidy(dialog, Dlg::IDC_LEDGER);
    ExpectInsideSheet(
        dialog, CDlgAttriValue::IDD,
        {CDlgAttriValue::IDC_LIST, CDlgAttriValue::IDC_EDIT_PAGE, CDlgAttriValue::IDC_SPIN_PAGE});
    Save(dialog, "new-pole");
  });
}

TEST_P(FeaturesLayout, AStoredParcelWithItsMeasuresOnBothPages) {
  // The sides are about 0.55 and 5.45, so the area is 9 - 6 = 3 ㎡; in hectares it reads 0.000300
  // h㎡, a longer text to fit.
  const double a = 3 - std::sqrt(6.0), b = 3 + std::sqrt(6.0);
  const Feature parcel = NewFeature(kParcels, {At(0, 0), At(0, a), At(b, a), At(b, 0)}, true);
  Run(kParcels, parcel, [&](CDialog& dialog) {
    Choose(dialog, Dlg::IDC_AREA_UNIT, "公顷");
    ExpectTidy(dialog, Dlg::IDC_LEDGER);
    Save(dialog, "parcel");
    // Turned before the save, so the second picture shows the coordinates.
    Item<CTabSheet>(dialog, Dlg::IDC_TAB)->GetTabBar()->setCurrentIndex(1);
    ExpectInsideSheet(
        dialog, CDlgPosition::IDD,
        {CDlgPosition::IDC_LIST, CDlgPosition::IDC_PAGE_TEXT, CDlgPosition::IDC_PAGE_SPIN});
    Save(dialog, "parcel-coordinates");
  });
}

INSTANTIATE_TEST_SUITE_P(Screens, FeaturesLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
}  // namespace features_test
