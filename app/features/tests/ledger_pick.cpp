/*
 * Sets the scripts for the query and result dialogs first and presses the ledger button last,
 * because that press is what opens them.
 */
#include "features_fixture.h"
#include "ledger_fixture.h"

namespace features_test {

void PickLedgerRow(CDialog& dialog, int row) {
  ScriptDialog(CDlgLedgerQuery::IDD, [](CDialog& query) {
    ledger_test::SetUnlinkedOnly(query, false);
    Press(query, CDlgLedgerQuery::IDC_BUTTON_BROWSE);
  });
  ScriptDialog(CDlgLedgerResult::IDD, [row](CDialog& results) {
    ledger_test::ClickRow(results, row);
    Press(results, CDlgLedgerResult::IDC_BUTTON_LINK);
  });
  Press(dialog, Dlg::IDC_LEDGER);
}

}  // namespace features_test
