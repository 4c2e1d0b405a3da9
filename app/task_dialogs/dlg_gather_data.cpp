#include "task_dialogs/dlg_gather_data.h"

#include <QLabel>
#include <string>

#include "ui/list_ctrl_cl.h"

DlgGatherData::DlgGatherData(QWidget* parent) : CNonFSDialog(IDD, parent), m_list(new CListCtrlCl) {
  setWindowTitle(QStringLiteral("提示："));
  SetTemplateSize(140, 116);
  PlaceControl(new QLabel(QStringLiteral("有未保存的数据，是否返回保存？")), IDC_STATIC_TEXT,
               QRect(4, 4, 132, 10));
  PlaceControl(m_list, IDC_LIST, QRect(4, 18, 132, 74));
  AddButton(IDOK, QStringLiteral("是"), QRect(20, 97, 40, 14));
  AddButton(IDCANCEL, QStringLiteral("否"), QRect(80, 97, 40, 14));
}

void DlgGatherData::SetSketches(std::vector<Geo_string> layerNames, std::vector<int> pointCounts) {
  m_layerNames = std::move(layerNames);
  m_pointCounts = std::move(pointCounts);
}

BOOL DlgGatherData::OnInitDialog() {
  CNonFSDialog::OnInitDialog();
  SetUpList();
  // Lists of different lengths cannot be paired up: rather nothing than a
  // count beside the wrong layer.
  if (m_layerNames.size() != m_pointCounts.size()) return TRUE;
  for (std::size_t i = 0; i < m_layerNames.size(); ++i) {
    const int row = m_list->InsertItem(static_cast<int>(i), m_layerNames[i].c_str());
    m_list->SetItemText(row, 1, std::to_wstring(m_pointCounts[i]).c_str());
  }
  return TRUE;
}

// The program's list look with lower rows, and no row buttons: there is
// nothing to do with a row here.
void DlgGatherData::SetUpList() {
  m_list->ApplyDefaultStyle();
  m_list->SetRowHeight(18);
  const int width = m_list->viewport()->width() / 2 - 1;
  m_list->InsertColumn(0, L"图层名", LVCFMT_LEFT, width);
  m_list->InsertColumn(1, L"点数", LVCFMT_LEFT, width);
}
