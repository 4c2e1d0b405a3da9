#pragma once
// What the ledger dialog tests share: project P1 made by the workspace
// manager with the work layer 系统点 as its edit layer, its ledger database
// filled by the sqlite3 tool, and the result dialog read as the user sees
// it.

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <string>
#include <vector>

#include "dialog_driving.h"
#include "ledgers/dlg_ledger_query.h"
#include "ledgers/dlg_ledger_result.h"
#include "ui/modal_run.h"
#include "workspace_fixture.h"

namespace ledger_test {

using namespace workspace_test;

inline const wchar_t kLayer[] = L"系统点";

// The layer's fields as the project settings file keeps them.
inline std::vector<FieldDef> PointFields() {
  return {{L"名称", L"字符型", L"", L""},
          {L"编号", L"整型", L"", L""},
          {L"等级", L"整型", L"", L"3,2,1"},
          {L"材质", L"字符型", L"", L"铁,水泥,木"}};
}

class LedgerTest : public WorkspaceTest {
 public:
  void SetUp() override {
    WorkspaceTest::SetUp();
    ASSERT_TRUE(Create(L"P1", {Item(kLayer, 1, fields)}));
    ASSERT_TRUE(manager->SetEditLayerByName(kLayer));
  }

  fs::path LedgerFile() const { return projects / "P1" / "P1-Ledger.db"; }
  std::string Sqlite(const std::string& sql) const { return SqliteRows(LedgerFile(), sql); }

  // The layer's ledger table with 使用者 and the columns of `fields`, and
  // `count` rows made by the sqlite3 tool for n = 1 to count, each from the
  // SQL expressions `values` over n, 使用者 first.
  void MakeLedger(int count, const std::string& values) const {
    std::string create = "create table \"系统点\"(\"使用者\" text";
    for (const FieldDef& field : fields) create += ",\"" + Utf8(field.name) + "\" text";
    Sqlite(create + ");");
    if (count == 0) return;
    Sqlite("with recursive s(n) as (select 1 union all select n + 1 from s where n < " +
           std::to_string(count) + ") insert into \"系统点\" select " + values + " from s;");
  }
  // Rowids of the rows `where` picks, one line each, as the sqlite3 tool
  // prints them.
  std::string RowidsWhere(const std::string& where) const {
    return Sqlite("select rowid from \"系统点\" where " + where + " order by rowid;");
  }

  // The query dialog, worked by `query`; its result dialogs by `results`.
  struct QueryRun {
    int code;
    LedgerRow row;
  };
  QueryRun RunQuery(DialogDriver query, DialogDriver results = nullptr) {
    if (results) ScriptDialog(CDlgLedgerResult::IDD, std::move(results));
    ScriptDialog(CDlgLedgerQuery::IDD, std::move(query));
    CDlgLedgerQuery dialog(nullptr, *manager, kLayer);
    const int code = dialog.DoModal();
    return {code, dialog.GetLedgerRow()};
  }

  std::vector<FieldDef> fields = PointFields();
};

using Query = CDlgLedgerQuery;
using Result = CDlgLedgerResult;

// Picks a condition's field and types its value.
inline void SetCondition(CDialog& dialog, std::size_t condition, const QString& field,
                         const QString& value) {
  Choose(dialog, Query::IDC_COMBO_FIELD[condition], field);
  Item<QComboBox>(dialog, Query::IDC_COMBO_VALUE[condition])->setEditText(value);
}

inline void SetUnlinkedOnly(CDialog& dialog, bool checked) {
  Item<QCheckBox>(dialog, Query::IDC_CHECK_UNLINKED)->setChecked(checked);
}

inline QTableWidget* ListOf(CDialog& dialog) {
  return Item<QTableWidget>(dialog, CDlgLedgerResult::IDC_LIST_LEDGER);
}

inline QString PageLabel(CDialog& dialog) {
  return Item<QLabel>(dialog, CDlgLedgerResult::IDC_STATIC_PAGE)->text();
}

// The first column of the page shown, one line a row, as RowidsWhere.
inline std::string PageIds(CDialog& dialog) {
  QTableWidget* list = ListOf(dialog);
  std::string ids;
  for (int row = 0; row < list->rowCount(); ++row)
    ids += list->item(row, 0)->text().toStdString() + "\n";
  return ids;
}

// Every page from the first, by "下一页".
inline std::string AllIds(CDialog& dialog) {
  std::string ids = PageIds(dialog);
  for (QString label = PageLabel(dialog);;) {
    Press(dialog, CDlgLedgerResult::IDC_BUTTON_NEXT);
    if (PageLabel(dialog) == label) return ids;
    label = PageLabel(dialog);
    ids += PageIds(dialog);
  }
}

// A tap in the middle of the row's first cell.
inline void ClickRow(CDialog& dialog, int row) {
  QTableWidget* list = ListOf(dialog);
  const QRect cell = list->visualItemRect(list->item(row, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

inline std::vector<int> CheckedRows(CDialog& dialog) {
  QTableWidget* list = ListOf(dialog);
  std::vector<int> rows;
  for (int row = 0; row < list->rowCount(); ++row)
    if (list->item(row, 0)->checkState() == Qt::Checked) rows.push_back(row);
  return rows;
}

}  // namespace ledger_test
