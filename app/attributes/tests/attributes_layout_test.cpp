// The value editor in both modes and the attribute value page in a tab
// sheet, on both screens: every control inside the dialog, none over
// another, every text inside its control. With OMBRIX_UI_PICTURES naming a
// folder, each is also saved there as a PNG.
#include <gtest/gtest.h>

#include <QPainter>

#include "attributes/dlg_attri_value.h"
#include "attributes/dlg_edit_value.h"
#include "attributes_fixture.h"
#include "dialog_tidiness.h"
#include "screen_mode.h"
#include "ui/ce_button_st.h"
#include "ui/list_ctrl_cl.h"
#include "ui/modal_run.h"
#include "ui/screen_metrics.h"
#include "ui/tab_sheet.h"
#include "ui_pictures.h"

namespace attributes_test {
namespace {

using Dlg = CDlgEditValue;

class AttributesLayout : public AttributeTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    AttributeTest::SetUp();
    SetAssumedScreenHiRes(GetParam());
  }
  void TearDown() override {
    SetAssumedScreenHiRes(false);
    AttributeTest::TearDown();
  }

  // The editor for a field of "道路" with `value`, worked by `driver`.
  void RunEditor(int index, const Geo_string& value, std::function<void(CDialog&)> driver) {
    const FieldDef& field = kRoadFields[size_t(index)];
    ScriptDialog(Dlg::IDD, std::move(driver));
    CDlgEditValue editor(nullptr);
    editor.SetWorkspace(manager.get());
    editor.SetField(field.name, field.typeName, value, index);
    editor.SetFeature(road);
    editor.SetLayerName(L"道路");
    editor.DoModal();
  }
};

TEST_P(AttributesLayout, EditorWithADomainInBothModes) {
  RunEditor(5, L"沥青", [](CDialog& dialog) {
    EXPECT_EQ(dialog.size(), AssumedScreenSize());
    Press(dialog, Dlg::IDC_BUTTON_DOMAIN);
    for (const char* value : {"水泥路面", "砂石"}) {
      SetText(dialog, Dlg::IDC_EDIT_NEW_VALUE, QString::fromUtf8(value));
      Press(dialog, Dlg::IDC_BUTTON_ADD);
    }
    auto* list = Item<CListCtrlCl>(dialog, Dlg::IDC_LIST_DOMAIN);
    for (const int row : {1, 3}) list->SetCheck(row, TRUE);
    Item<QPlainTextEdit>(dialog, Dlg::IDC_EDIT_CHECKED)->setPlainText(QStringLiteral("b,水泥路面"));
    SetText(dialog, Dlg::IDC_EDIT_NEW_VALUE, QStringLiteral("沥青"));
    // "提交" sits below the title strip by 15 pixels, 30 on the large screen.
    const QWidget* title = Item(dialog, Dlg::IDC_TITLE);
    EXPECT_EQ(Item(dialog, Dlg::IDC_BUTTON_SUBMIT)->y(),
              title->geometry().bottom() + 1 + (GetParam() ? 30 : 15));
    ExpectTidy(dialog, Dlg::IDC_TITLE);
    SaveUiPicture(dialog.grab().toImage(), "edit-value-domain-" + Resolution(GetParam()));

    Press(dialog, Dlg::IDC_BUTTON_SUBMIT);
    ExpectTidy(dialog, Dlg::IDC_TITLE);
    SaveUiPicture(dialog.grab().toImage(), "edit-value-combo-" + Resolution(GetParam()));
  });
}

TEST_P(AttributesLayout, EditorWithoutADomain) {
  RunEditor(2, L"东门路口北侧", [](CDialog& dialog) {
    EXPECT_TRUE(Item(dialog, Dlg::IDC_EDIT_VALUE)->isVisible());
    ExpectTidy(dialog, Dlg::IDC_TITLE);
    SaveUiPicture(dialog.grab().toImage(), "edit-value-edit-" + Resolution(GetParam()));
  });
}

// The page as its owner shows it: a tab of a sheet across the screen.
TEST_P(AttributesLayout, PageInATabSheet) {
  const Feature feature = NewFeature(
      L"道路", {L"主干道", L"", L"东门路口", L"2", L"12.5", L"沥青", L"道路_1_照片.jpg"});
  QWidget screen;
  screen.resize(AssumedScreenSize());
  CTabSheet sheet(&screen);
  sheet.setGeometry(screen.rect());
  CDlgAttriValue page(nullptr);
  page.SetFeature(feature);
  std::vector<FieldDef> fields;
  ASSERT_TRUE(manager->GetLayerFields(L"道路", fields));
  page.SetFields(fields);
  page.SetLayerName(L"道路");
  page.SetWorkspace(manager.get());
  sheet.AddPage(L"属性", &page, CDlgAttriValue::IDD);
  screen.show();
  sheet.Show();
  ExpectTidy(page, CDlgAttriValue::IDC_LIST);
  auto* list = Item<CListCtrlCl>(page, CDlgAttriValue::IDC_LIST);
  const QRect pageArea(QPoint(0, 0), page.size());
  for (const int row : {2, 0}) {
    int selected = row;
    list->SelectRow(selected);
    ASSERT_TRUE(list->GetRowButton(1)->isVisible());
    EXPECT_TRUE(list->viewport()->rect().contains(list->GetRowButton(1)->geometry()));
    EXPECT_TRUE(pageArea.contains(page.GetDlgItem(CDlgAttriValue::IDC_SPIN_PAGE)->geometry()));
  }
  SaveUiPicture(screen.grab().toImage(), "attribute-page-" + Resolution(GetParam()));
  // Page 2 shows the photo field, with its camera button.
  QWidget* spin = page.GetDlgItem(CDlgAttriValue::IDC_SPIN_PAGE);
  QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, spin->height() - 2));
  int photoRow = 0;
  list->SelectRow(photoRow);
  ASSERT_TRUE(list->GetRowButton(1)->isVisible());
  SaveUiPicture(screen.grab().toImage(), "attribute-page-2-" + Resolution(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Screens, AttributesLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
}  // namespace attributes_test
