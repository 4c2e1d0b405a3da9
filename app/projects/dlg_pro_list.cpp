/*
 * Lists the project names found below a folder and keeps the selected one as the result. SetFolder
 * has to come before OnInitDialog, which does the search.
 */
#include "projects/dlg_pro_list.h"

#include "projects/project_names.h"
#include "ui/list_ctrl_cl.h"

namespace {

constexpr const wchar_t* kDatabaseSourceConfig = L"PostgisConfig";

}  // namespace

CDlgProList::CDlgProList(QWidget* parent) : CAdScreenDlg(IDD, parent), m_list(new CListCtrlCl) {
  setWindowTitle(QStringLiteral("打开项目"));
  PlaceControl(m_list, IDC_LIST_PROJECTS, QRect(4, 4, 152, 152));
  AddButton(IDOK, QStringLiteral("打开"), QRect(24, 162, 50, 14));
  AddButton(IDCANCEL, QStringLiteral("退出"), QRect(86, 162, 50, 14));
}

BOOL CDlgProList::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  m_list->ApplyDefaultStyle();
  m_list->InsertColumn(0, L"项目名称", LVCFMT_LEFT, m_list->viewport()->width());
  m_names = FindProjectNames(m_folder);
  for (const Geo_string& name : m_names) {
    if (name != kDatabaseSourceConfig) m_list->InsertItem(m_list->GetItemCount(), name.c_str());
  }
  return TRUE;
}

void CDlgProList::OnOK() {
  const int row = m_list->GetSelectedRow();
  if (row < 0) return;
  // Read from the row, not from m_names: that also holds the name left out of the list, so its
  // indexes can differ from the rows.
  m_projectName = m_list->GetItemText(row, 0);
  EndDialog(IDOK);
}
