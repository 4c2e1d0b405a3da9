#pragma once
// The ledger result dialog "台账数据" (IDD_LEDGER_RESULT): the hits of the query
// dialog's statement on the edit layer's ledger table, 15 a page, each row
// with a check box. "关      联" takes the checked row when it is not linked
// yet and ends with IDOK; "重新查询" (or closing) ends with IDCANCEL:
//   CDlgLedgerResult dlg(this, ledgerDbPath, layerName, sql);
//   if (dlg.DoModal() == IDOK) row = dlg.GetLedgerRow();
// The dialog opens its own connection to the ledger database when it is
// initialised and closes it when it goes; it writes nothing.

#include <vector>

#include "ledgers/ledger_pages.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

class QLabel;
class QTableWidget;

class CDlgLedgerResult : public CDialog {
 public:
  static constexpr UINT IDD = IDD_LEDGER_RESULT;
  static constexpr int IDC_LIST_LEDGER = 1292;
  static constexpr int IDC_BUTTON_PREVIOUS = 1254;
  static constexpr int IDC_BUTTON_NEXT = 1256;
  static constexpr int IDC_STATIC_PAGE = 1293;
  static constexpr int IDC_BUTTON_LINK = 1357;
  static constexpr int IDC_BUTTON_REQUERY = 1297;
  // List columns in pixels, doubled in high resolution.
  static constexpr int kIdWidth = 40, kLinkWidth = 70, kFieldWidth = 100;

  CDlgLedgerResult(QWidget* parent, const Geo_string& ledgerDbPath, const Geo_string& table,
                   LedgerSql query);

  // The texts of the row taken; meaningful after IDOK.
  const LedgerRow& GetLedgerRow() const { return m_row; }

  // Opens the ledger, counts the hits and shows the first page.
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  // The title strip's OK takes the checked row as "关      联" does: the
  // caller reads IDOK as a row taken.
  void OnOK() override;

 private:
  void SetUpColumns();
  // Shows page `page` when it loads; else the list stays as it was.
  void ShowPage(int page);
  void ShowPageLabel();
  // A click checks that row alone.
  void CheckOnly(int row);
  int FirstCheckedRow() const;

  QTableWidget* m_list;
  QLabel* m_pageLabel;
  Geo_string m_ledgerDbPath;
  Geo_string m_table;
  LedgerSql m_query;
  CLedgerPages m_pages;
  LedgerRow m_row;
};
