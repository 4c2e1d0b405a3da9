// The ledgers linked on the new-project page reach the project's ledger
// database only when the start-up dialog creates the project; opening a
// project leaves its ledgers as they are. Spreadsheets made by LibreOffice
// (the xls_workbooks fixture), databases read back by sqlite3.

#include <QLineEdit>

#include "dlg_feather_layer.h"
#include "dlg_work_init.h"
#include "geo_path.h"
#include "ledger_db.h"
#include "workspace_dialogs_fixture.h"

namespace projects_test {
namespace {

using Dlg = CDlgWorkInit;

Geo_string Workbook(const std::string& name) {
  return Geo_PathFromNative(std::string(OMBRIX_XLS_WORKBOOKS) + "/" + name + ".xls");
}

// The workbook's 编号, 名称 and 备注 columns into the built-in point type.
const LedgerFieldMap kPointFields{{L"编号", 0}, {L"名称", 1}, {L"备注", 3}};

class WorkInitLedgersTest : public ProjectsTest {
 protected:
  // Runs the dialog: links `workbook` on its page, then `finish`.
  int Run(const std::string& workbook, std::function<void(CDialog&)> finish) {
    ScriptDialog(Dlg::IDD, [workbook, finish](CDialog& dialog) {
      CLedgerDB& ledgers = static_cast<Dlg&>(dialog).GetFeatherPage().GetLedgerDB();
      EXPECT_EQ(ledgers.AddEntry(L"系统点", Workbook(workbook), kPointFields), 1);
      finish(dialog);
    });
    return Dlg(nullptr).DoModal();
  }
  static void Create(CDialog& dialog, const QString& name) {
    Click(dialog, Dlg::IDC_CHECK_NEW);
    SetText(dialog, Dlg::IDC_EDIT_NAME, name);
    Press(dialog, IDOK);
  }
  std::string Ledger(const std::string& project, const std::string& sql) const {
    return SqliteRows(projects / project / (project + "-Ledger.db"), sql);
  }
};

TEST_F(WorkInitLedgersTest, ACreatedProjectHoldsTheLinkedLedgersRows) {
  EXPECT_EQ(Run("ledger_eleven", [](CDialog& dialog) { Create(dialog, "P1"); }), IDOK);
  EXPECT_EQ(Ledger("P1", "select count(*) from 系统点"), "10\n");
  EXPECT_EQ(Ledger("P1", "select 名称 from 系统点 where rowid=3"), "杆3\n");
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(WorkInitLedgersTest, OpeningAProjectLeavesItsLedgersAsTheyAre) {
  ASSERT_EQ(Run("ledger_eleven", [](CDialog& dialog) { Create(dialog, "P1"); }), IDOK);
  Ledger("P1", "update 系统点 set 使用者='井7' where rowid=2");
  const std::string before = Ledger("P1", "select rowid, * from 系统点");
  Workspace().CloseProject();
  EXPECT_EQ(Run("ledger_two_records",
                [](CDialog& dialog) {
                  Click(dialog, Dlg::IDC_CHECK_OPEN);
                  SetText(dialog, Dlg::IDC_EDIT_NAME, "P1");
                  Press(dialog, IDOK);
                }),
            IDOK);
  EXPECT_EQ(Ledger("P1", "select rowid, * from 系统点"), before);
  EXPECT_NE(before.find("|井7|"), std::string::npos);
}

TEST_F(WorkInitLedgersTest, ALedgerThatFailsIsReportedAndTheProjectStays) {
  EXPECT_EQ(Run("no_such_workbook", [](CDialog& dialog) { Create(dialog, "P1"); }), IDOK);
  EXPECT_EQ(Texts(ShownMessageBoxes()), std::vector<std::wstring>{L"台帐导入失败！"});
  EXPECT_FALSE(Workspace().IsProjectClosed());
  EXPECT_TRUE(fs::is_regular_file(projects / "P1" / "P1.xml"));
}

}  // namespace
}  // namespace projects_test
