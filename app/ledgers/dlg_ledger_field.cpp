/*
 * Shows a map of field names to column numbers as a checkable list and builds a second map from
 * the rows checked at OK. OnInitDialog reads the input once, so it has to be set before the dialog
 * runs. The list itself carries the data in between: OnOK reads back its texts, not the input map.
 */
#include "ledgers/dlg_ledger_field.h"

#include "ui/list_ctrl_cl.h"

CDlgLedgerField::CDlgLedgerField(QWidget* parent) : CDialog(IDD, parent), m_list(new CListCtrlCl) {
  setWindowTitle(QStringLiteral("台帐字段"));
  PlaceControl(m_list, IDC_LIST_FIELDS, QRect(4, 4, 152, 152));
  AddButton(IDC_BUTTON_ALL, QStringLiteral("全选"), QRect(4, 160, 34, 14));
  AddButton(IDC_BUTTON_CLEAR, QStringLiteral("清除"), QRect(42, 160, 34, 14));
  AddButton(IDOK, QStringLiteral("确定"), QRect(84, 160, 34, 14));
  AddButton(IDCANCEL, QStringLiteral("取消"), QRect(122, 160, 34, 14));
}

BOOL CDlgLedgerField::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list->ApplyDefaultStyle();
  m_list->SetRowHeight(18);
  m_list->m_checkColumn = TRUE;
  m_list->m_multipleCheck = TRUE;
  const int width = m_list->viewport()->width();
  m_list->InsertColumn(0, L"可匹配字段", LVCFMT_LEFT, width * 3 / 4);
  m_list->InsertColumn(1, L"编号", LVCFMT_LEFT, width / 4);
  int row = 0;
  for (const auto& [field, column] : m_input) {
    m_list->InsertItem(row, field.c_str());
    m_list->SetItemText(row, 1, Geo_string(column).c_str());
    ++row;
  }
  return TRUE;
}

BOOL CDlgLedgerField::OnCommand(UINT id) {
  // Both buttons end here and leave the dialog open; other commands go on to the base class.
  if (id == IDC_BUTTON_ALL || id == IDC_BUTTON_CLEAR) {
    CheckAll(id == IDC_BUTTON_ALL);
    return TRUE;
  }
  return CDialog::OnCommand(id);
}

void CDlgLedgerField::OnOK() {
  // The column number comes back from the row's text: 7 was shown as "7" and toInt makes it 7
  // again.
  m_output.clear();
  for (int row = 0; row < m_list->GetItemCount(); ++row) {
    if (m_list->GetCheck(row))
      m_output[m_list->GetItemText(row, 0)] = Geo_string(m_list->GetItemText(row, 1)).toInt();
  }
  EndDialog(IDOK);
}

void CDlgLedgerField::CheckAll(BOOL checked) {
  for (int row = 0; row < m_list->GetItemCount(); ++row) m_list->SetCheck(row, checked);
}
