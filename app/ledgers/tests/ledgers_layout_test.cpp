// The three ledger dialogs on both screens: every control inside the
// dialog, none over another, every text inside its control. With
// OMBRIX_UI_PICTURES naming a folder, each is also saved there as a PNG.
#include <gtest/gtest.h>

#include <QAbstractItemView>

#include "dialog_tidiness.h"
#include "ledger_fixture.h"
#include "ledgers/dlg_ledger_field.h"
#include "screen_mode.h"
#include "ui/list_ctrl_cl.h"
#include "ui_pictures.h"

namespace {

using namespace ledger_test;

// Opens the ledger dialogs through scripts in both screen modes, checks their layout with
// ExpectTidy and passes pictures of them to SaveUiPicture. The bool parameter selects the
// ScreenMode and also goes into the picture names, which ties each picture to its screen. The mode
// is set up in SetUp, so it is in force before a test builds its first dialog.
class LedgersLayout : public LedgerTest, public ::testing::WithParamInterface<bool> {
 public:
  void SetUp() override {
    LedgerTest::SetUp();
    m_mode = std::make_unique<ScreenMode>(GetParam());
  }
  void TearDown() override {
    // Reverse of SetUp: the screen mode ends before the fixture under it is torn down.
    m_mode.reset();
    LedgerTest::TearDown();
  }

  static void Picture(CDialog& dialog, const char* name) {
    // The dialog is expected to fill the assumed screen exactly.
    EXPECT_EQ(dialog.size(), AssumedScreenSize());
    SaveUiPicture(OnScreen(dialog), QString(name) + "-" + Resolution(GetParam()));
  }

 private:
  std::unique_ptr<ScreenMode> m_mode;
};

TEST_P(LedgersLayout, QueryWithItsConditions) {
  MakeLedger(
      20, "case when n % 4 = 0 then 'F' || n else '' end, '杆塔' || n, 'N-' || n, n % 3, '水泥'");
  RunQuery(
      [](CDialog& dialog) {
        ExpectTidy(dialog, Query::IDC_BUTTON_QUERY);
        // The text matches 杆塔1 and 杆塔10 to 杆塔19; even without the linked 12 and 16 nine rows
        // remain, so the result has the second row that is clicked later.
        SetCondition(dialog, 0, "名称", "杆塔1");
        Picture(dialog, "ledger-query");
        auto* values = Item<QComboBox>(dialog, Query::IDC_COMBO_VALUE[1]);
        values->showPopup();
        // The value list pops up in a window of its own, which a picture of the dialog would lack,
        // so that window is grabbed itself.
        SaveUiPicture(values->view()->window()->grab().toImage(),
                      "ledger-query-values-" + Resolution(GetParam()));
        values->hidePopup();
        Press(dialog, Query::IDC_BUTTON_BROWSE);
      },
      [](CDialog& dialog) {
        ExpectTidy(dialog, Result::IDC_LIST_LEDGER);
        ClickRow(dialog, 1);
        Picture(dialog, "ledger-result");
      });
}

// No ledger is made first, so the result opens empty.
TEST_P(LedgersLayout, EmptyResult) {
  RunQuery([](CDialog& dialog) { Press(dialog, Query::IDC_BUTTON_QUERY); },
           [](CDialog& dialog) {
             ExpectTidy(dialog, Result::IDC_LIST_LEDGER);
             Picture(dialog, "ledger-result-empty");
           });
}

TEST_P(LedgersLayout, FieldMatching) {
  ScriptDialog(CDlgLedgerField::IDD, [](CDialog& dialog) {
    ExpectTidy(dialog, CDlgLedgerField::IDC_LIST_FIELDS);
    auto* list = Item<CListCtrlCl>(dialog, CDlgLedgerField::IDC_LIST_FIELDS);
    list->SetCheck(0, TRUE);
    list->SetCheck(2, TRUE);
    Picture(dialog, "ledger-field");
  });
  CDlgLedgerField dialog(nullptr);
  dialog.SetLayerFields({{L"名称", 0}, {L"编号", 1}, {L"等级", 4}, {L"材质", 7}, {L"备注", 12}});
  dialog.DoModal();
}

INSTANTIATE_TEST_SUITE_P(Screens, LedgersLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
