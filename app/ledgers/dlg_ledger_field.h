#pragma once
// The ledger field dialog "台帐字段" (IDD_LEDGER_FIELD): on the new-project
// page, the user confirms which fields of a feature type a ledger
// spreadsheet fills, from the automatic matching:
//   CDlgLedgerField dlg(this);
//   dlg.SetLayerFields(matched);
//   if (dlg.DoModal() == IDOK) fields = dlg.GetFieldMatch();
// Every row starts unchecked; "确定" keeps the checked rows.

#include "resources/resource_ids.h"
#include "stores/ledger_entry.h"
#include "ui/dialog.h"

class CListCtrlCl;

class CDlgLedgerField : public CDialog {
 public:
  static constexpr UINT IDD = IDD_LEDGER_FIELD;
  static constexpr int IDC_LIST_FIELDS = 1115;
  static constexpr int IDC_BUTTON_ALL = 1370;
  static constexpr int IDC_BUTTON_CLEAR = 1078;

  explicit CDlgLedgerField(QWidget* parent);

  // Before the dialog runs: field name -> spreadsheet column.
  void SetLayerFields(const LedgerFieldMap& fields) { m_input = fields; }
  // The checked rows; empty unless the dialog ended with IDOK.
  const LedgerFieldMap& GetFieldMatch() const { return m_output; }

  // The list styled and filled, one row per field of the matching.
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id) override;
  void OnOK() override;

 private:
  void CheckAll(BOOL checked);

  CListCtrlCl* m_list;
  LedgerFieldMap m_input;
  LedgerFieldMap m_output;
};
