// The ledger field dialog: one row per entry of the automatic matching, all
// unchecked, and the matching "确定" hands back.
#include <gtest/gtest.h>

#include "dialog_driving.h"
#include "ledgers/dlg_ledger_field.h"
#include "settings_test_files.h"
#include "ui/list_ctrl_cl.h"
#include "ui/modal_run.h"

namespace {

using Dlg = CDlgLedgerField;

const LedgerFieldMap kMatched = {{L"名称", 0}, {L"编号", 12}, {L"材质", 3}};

CListCtrlCl* ListOf(CDialog& dialog) { return Item<CListCtrlCl>(dialog, Dlg::IDC_LIST_FIELDS); }

// A tap on the row's check box.
void TapBox(CDialog& dialog, int row) {
  // visualRect answers in viewport coordinates, so the click goes to the viewport; 4 pixels in
  // from the cell's left edge is meant to land on the box.
  CListCtrlCl* list = ListOf(dialog);
  const QRect cell = list->visualRect(list->model()->index(row, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    QPoint(cell.left() + 4, cell.center().y()));
}

struct Outcome {
  int code;
  LedgerFieldMap match;
};

// The driver is handed over before DoModal, which returns only when the dialog has ended; the
// match is read after that, while the dialog object still exists.
Outcome RunFieldDialog(DialogDriver drive, const LedgerFieldMap& input = kMatched) {
  ScriptDialog(Dlg::IDD, std::move(drive));
  Dlg dialog(nullptr);
  dialog.SetLayerFields(input);
  const int code = dialog.DoModal();
  return {code, dialog.GetFieldMatch()};
}

class LedgerFieldTest : public settings_test::TempFolderTest {};

TEST_F(LedgerFieldTest, OneUncheckedRowPerField) {
  RunFieldDialog([](CDialog& dialog) {
    CListCtrlCl* list = ListOf(dialog);
    // A failed ASSERT leaves only this lambda, not the test around it.
    ASSERT_EQ(list->GetColumnCount(), 2);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), "可匹配字段");
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), "编号");
    // Three quarters and a quarter of the client width.
    const int client = list->viewport()->width();
    // Both widths round down: a client width of 201 gives 603 / 4 = 150 and 201 / 4 = 50.
    EXPECT_EQ(list->columnWidth(0), client * 3 / 4);
    EXPECT_EQ(list->columnWidth(1), client / 4);
    EXPECT_EQ(list->GetRowHeight(), 18);
    // The rows follow the names' UTF-16 code units, not the order written in kMatched: 材 (U+6750)
    // comes before 编 (U+7F16), so 材质 is row 1 and 编号 row 2.
    const std::pair<const wchar_t*, const wchar_t*> rows[] = {
        {L"名称", L"0"}, {L"材质", L"3"}, {L"编号", L"12"}};
    ASSERT_EQ(list->GetItemCount(), int(std::size(rows)));
    for (int row = 0; row < list->GetItemCount(); ++row) {
      EXPECT_EQ(list->GetItemText(row, 0), rows[row].first);
      EXPECT_EQ(list->GetItemText(row, 1), rows[row].second);
      EXPECT_FALSE(list->GetCheck(row)) << row;
    }
  });
}

// Each case runs a dialog of its own, so no check mark carries over. Row 1 is 材质, which is why
// tapping rows 0 and 2 and tapping row 1 off after checking all must give the same match.
TEST_F(LedgerFieldTest, OkKeepsTheCheckedRows) {
  const struct {
    const char* what;
    std::function<void(CDialog&)> check;
    LedgerFieldMap match;
  } cases[] = {
      {"none", [](CDialog&) {}, {}},
      {"all", [](CDialog& d) { Press(d, Dlg::IDC_BUTTON_ALL); }, kMatched},
      {"all, then cleared",
       [](CDialog& d) {
         Press(d, Dlg::IDC_BUTTON_ALL);
         Press(d, Dlg::IDC_BUTTON_CLEAR);
       },
       {}},
      {"two tapped",
       [](CDialog& d) {
         TapBox(d, 0);
         TapBox(d, 2);
       },
       {{L"名称", 0}, {L"编号", 12}}},
      {"all, one tapped off",
       [](CDialog& d) {
         Press(d, Dlg::IDC_BUTTON_ALL);
         TapBox(d, 1);
       },
       {{L"名称", 0}, {L"编号", 12}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = RunFieldDialog([&](CDialog& dialog) {
      c.check(dialog);
      Press(dialog, IDOK);
    });
    EXPECT_EQ(outcome.code, IDOK);
    EXPECT_EQ(outcome.match, c.match);
  }
}

// All rows are checked before cancelling, so an empty match shows that the choice was dropped, not
// that none was made.
TEST_F(LedgerFieldTest, CancelHandsBackNothing) {
  const Outcome outcome = RunFieldDialog([](CDialog& dialog) {
    Press(dialog, Dlg::IDC_BUTTON_ALL);
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(outcome.code, IDCANCEL);
  EXPECT_TRUE(outcome.match.empty());
}

}  // namespace
