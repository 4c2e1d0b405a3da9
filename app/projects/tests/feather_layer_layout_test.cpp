// Both forms of the new-project page on both screens, with a ledger
// linked and the row buttons showing: every control inside the page, none
// over another, every text inside its control. With OMBRIX_UI_PICTURES
// naming a folder, each screen is also saved there as a PNG.
#include <gtest/gtest.h>

#include "dialog_tidiness.h"
#include "projects_fixture.h"
#include "screen_mode.h"
#include "stores/feature_type_db.h"
#include "stores/spatial_ref_db.h"
#include "ui/ce_button_st.h"
#include "ui_pictures.h"

namespace {

using namespace projects_test;

class PageLayout : public PageTest, public ::testing::WithParamInterface<bool> {
 public:
  void SetUp() override {
    PageTest::SetUp();
    CSpatialRefDB systems;
    ASSERT_TRUE(systems.AddSpatialRef(L"北京54", kBeijing117, kSevenShift));
    ASSERT_TRUE(systems.AddSpatialRef(L"西安80", kXian80, kSevenShift));
    CFeatureTypeDB types;
    FeatureTypeRec road;
    road.LayerType = FeatureKindLine;
    road.fields = {{L"等级", L"整型", L"", L""}};
    ASSERT_EQ(types.AddFeatureType(L"道路", road), CFeatureTypeDB::kDone);
    ASSERT_EQ(types.AddFeatureType(L"输电线路", road), CFeatureTypeDB::kDone);
  }

  // The page with row `row` of the dictionaries selected, tidy and saved.
  void Check(int mode, int row, const QString& name) {
    // Back to normal before the settings object goes with the test's
    // program folder.
    const ScreenMode screen(GetParam());
    RunPage(mode, [&](CDialog& dialog) {
      EXPECT_EQ(dialog.size(), AssumedScreenSize());
      auto* types = Item<CListCtrlCl>(dialog, Page::IDC_LIST_DICTIONARIES);
      types->SetItemText(row, 2, L"是");
      TapRow(dialog, Page::IDC_LIST_DICTIONARIES, row);
      if (mode == 0) TapRow(dialog, Page::IDC_LIST_DICTIONARIES, row, true);
      EXPECT_TRUE(dialog.GetDlgItem(Page::IDC_BUTTON_LINK_LEDGER)->isVisible());
      EXPECT_TRUE(types->GetRowButton(1)->isVisible());
      ExpectTidy(dialog, Page::IDC_LIST_DICTIONARIES);
      SaveUiPicture(dialog.grab().toImage(), name + "-" + Resolution(GetParam()));
    });
  }
};

TEST_P(PageLayout, NewProjectForm) { Check(1, 1, "new-project"); }

TEST_P(PageLayout, AddLayersForm) { Check(0, 0, "add-layers"); }

INSTANTIATE_TEST_SUITE_P(Screens, PageLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
