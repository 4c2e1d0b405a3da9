// Both dialogs on both screens: every control inside the dialog, none over
// another, every text inside its control. With OMBRIX_UI_PICTURES
// naming a folder, each screen is also saved there as a PNG, the field
// dialog over the screen it floats on and its type list open beside it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <functional>

#include "dialog_driving.h"
#include "dialog_tidiness.h"
#include "dicts/dlg_feather_fields.h"
#include "dicts/dlg_new_feather.h"
#include "screen_mode.h"
#include "ui/ce_button_st.h"
#include "ui/list_ctrl_cl.h"
#include "ui/modal_run.h"
#include "ui/screen_metrics.h"
#include "ui_pictures.h"

namespace {

const std::vector<FieldDef> kRoadFields = {
    {L"名称", L"字符型", L"", L""},
    {L"等级", L"整型", L"1", L"3,2,1"},
    {L"路面", L"字符型", L"沥青", L"沥青,水泥,砂石"},
    {L"照片", L"照片型", L"", L""},
    {L"长度", L"长度型", L"", L""},
};

class DictionaryLayout : public ::testing::TestWithParam<bool> {
 protected:
  ScreenMode m_mode{GetParam()};
};

TEST_P(DictionaryLayout, NewForm) {
  ScriptDialog(CDlgNewFeather::IDD, [](CDialog& dialog) {
    ExpectTidy(dialog, CDlgNewFeather::IDC_LIST_FIELDS);
    EXPECT_EQ(dialog.size(), AssumedScreenSize());
    SaveUiPicture(dialog.grab().toImage(), "new-form-" + Resolution(GetParam()));
  });
  CDlgNewFeather dialog(nullptr);
  dialog.SetName(L"数据字典1");
  dialog.DoModal();
}

TEST_P(DictionaryLayout, EditFormWithItsFields) {
  ScriptDialog(CDlgNewFeather::IDD, [](CDialog& dialog) {
    auto* list = Item<CListCtrlCl>(dialog, CDlgNewFeather::IDC_LIST_FIELDS);
    int row = 1;
    list->SelectRow(row);
    EXPECT_TRUE(list->GetRowButton(0)->isVisible());
    ExpectTidy(dialog, CDlgNewFeather::IDC_LIST_FIELDS);
    SaveUiPicture(dialog.grab().toImage(), "edit-form-" + Resolution(GetParam()));
  });
  CDlgNewFeather dialog(nullptr);
  dialog.SetName(L"道路");
  dialog.SetEditForm(FeatureKindPolygon, kRoadFields);
  dialog.DoModal();
}

TEST_P(DictionaryLayout, FieldDialogWithItsTypesAndDomain) {
  ScriptDialog(CDlgFeatherFields::IDD, [](CDialog& dialog) {
    ExpectTidy(dialog, CDlgFeatherFields::IDC_EDIT_NAME);
    // Inside the screen, below its title bar.
    const QRect screen(AssumedScreenOrigin(), AssumedScreenSize());
    EXPECT_TRUE(screen.contains(dialog.geometry()));
    EXPECT_GE(dialog.y(), TitleStripHeight());
    SaveUiPicture(OnScreen(dialog), "field-dialog-" + Resolution(GetParam()));
    auto* types = Item<QComboBox>(dialog, CDlgFeatherFields::IDC_COMBO_TYPE);
    types->showPopup();
    SaveUiPicture(types->view()->window()->grab().toImage(),
                  "field-types-" + Resolution(GetParam()));
    types->hidePopup();
  });
  CDlgFeatherFields dialog(nullptr);
  dialog.SetEditedField(kRoadFields[2]);
  dialog.SetKind(FeatureKindPolygon);
  dialog.DoModal();
}

INSTANTIATE_TEST_SUITE_P(Screens, DictionaryLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
