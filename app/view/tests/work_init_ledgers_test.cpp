// The ledgers linked on the new-project page reach the project's ledger
// database only when the start-up dialog creates the project; opening a
// project leaves its ledgers as they are. Spreadsheets made by LibreOffice
// (the xls_workbooks fixture), databases read back by sqlite3.

#include <QLineEdit>

#include "geo_path.h"
#include "ledgers/dlg_ledger_field.h"
#include "list_taps.h"
#include "projects/dlg_feather_layer.h"
#include "projects/dlg_work_init.h"
#include "ui/file_dialog.h"
#include "workspace_dialogs_fixture.h"

namespace projects_test {
namespace {

using Dlg = CDlgWorkInit;
using Page = CDlgFeatherLayer;

std::string Workbook(const std::string& name) {
  return std::string(OMBRIX_XLS_WORKBOOKS) + "/" + name + ".xls";
}

class WorkInitLedgersTest : public ProjectsTest {
 protected:
  // Runs the dialog: on its new-project page ("配置") the spreadsheet at
  // `workbook` is linked to 系统点 with every matched field, then `finish`.
  int Run(const fs::path& workbook, std::function<void(CDialog&)> finish) {
    QueueFileDialogChoice(Geo_PathFromNative(workbook.string()));
    ScriptDialog(CDlgLedgerField::IDD, [](CDialog& fields) {
      Press(fields, CDlgLedgerField::IDC_BUTTON_ALL);
      Press(fields, IDOK);
    });
    ScriptDialog(Page::IDD, [](CDialog& page) {
      TapRow(page, Page::IDC_LIST_DICTIONARIES, 0);
      Press(page, Page::IDC_BUTTON_LINK_LEDGER);
      EXPECT_EQ(Item<CListCtrlCl>(page, Page::IDC_LIST_DICTIONARIES)->GetItemText(0, 2), L"是");
      Press(page, IDOK);
    });
    ScriptDialog(Dlg::IDD, [finish](CDialog& dialog) {
      if (!Checked(dialog, Dlg::IDC_CHECK_NEW)) Click(dialog, Dlg::IDC_CHECK_NEW);
      Press(dialog, Dlg::IDC_BUTTON_CONFIG);
      finish(dialog);
    });
    return Dlg(nullptr).DoModal();
  }
  static void Create(CDialog& dialog, const QString& name) {
    SetText(dialog, Dlg::IDC_EDIT_NAME, name);
    Press(dialog, IDOK);
  }
  std::string Ledger(const std::string& project, const std::string& sql) const {
    return SqliteRows(projects / project / (project + "-Ledger.db"), sql);
  }
};

TEST_F(WorkInitLedgersTest, ACreatedProjectHoldsTheLinkedLedgersRows) {
  EXPECT_EQ(Run(Workbook("ledger_eleven"), [](CDialog& dialog) { Create(dialog, "P1"); }), IDOK);
  EXPECT_EQ(Ledger("P1", "select count(*) from 系统点"), "10\n");
  EXPECT_EQ(Ledger("P1", "select 名称 from 系统点 where rowid=3"), "杆3\n");
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(WorkInitLedgersTest, OpeningAProjectLeavesItsLedgersAsTheyAre) {
  ASSERT_EQ(Run(Workbook("ledger_eleven"), [](CDialog& dialog) { Create(dialog, "P1"); }), IDOK);
  Ledger("P1", "update 系统点 set 使用者='井7' where rowid=2");
  const std::string before = Ledger("P1", "select rowid, * from 系统点");
  Workspace().CloseProject();
  EXPECT_EQ(Run(Workbook("ledger_two_records"),
                [](CDialog& dialog) {
                  Click(dialog, Dlg::IDC_CHECK_OPEN);
                  SetText(dialog, Dlg::IDC_EDIT_NAME, "P1");
                  Press(dialog, IDOK);
                }),
            IDOK);
  EXPECT_EQ(Ledger("P1", "select rowid, * from 系统点"), before);
  EXPECT_NE(before.find("|井7|"), std::string::npos);
}

// The spreadsheet linked on the page is gone when the project is made.
TEST_F(WorkInitLedgersTest, ALedgerThatFailsIsReportedAndTheProjectStays) {
  const fs::path copy = folder / "台帐.xls";
  fs::copy_file(Workbook("ledger_eleven"), copy);
  EXPECT_EQ(Run(copy,
                [&](CDialog& dialog) {
                  fs::remove(copy);
                  Create(dialog, "P1");
                }),
            IDOK);
  EXPECT_EQ(Texts(ShownMessageBoxes()), std::vector<std::wstring>{L"台帐导入失败！"});
  EXPECT_FALSE(Workspace().IsProjectClosed());
  EXPECT_TRUE(fs::is_regular_file(projects / "P1" / "P1.xml"));
}

}  // namespace
}  // namespace projects_test
