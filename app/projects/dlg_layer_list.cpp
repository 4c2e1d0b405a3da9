/*
 * Offers the layer files of one folder as rows with check boxes and returns the records of the
 * checked ones. SetKind has to come before OnInitDialog, because the kind decides the folder, the
 * filter and the order buttons. FindCandidates fills m_candidates, and FillRows turns them into
 * rows. From then on the rows carry the order and the check marks, while m_candidates keeps the
 * full records; OnOK joins the two again by layer name.
 */
#include "projects/dlg_layer_list.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "frame/view_workspace.h"
#include "geo_path.h"
#include "projects/layer_files.h"
#include "settings/global_data.h"
#include "ui/list_ctrl_cl.h"
#include "workspace/workspace_mgr.h"

namespace {

// Where each order button puts the selected row of `rows`; a place outside
// the list, or the row's own, leaves it where it is.
struct OrderButton {
  int id;
  const char* text;
  int (*target)(int row, int rows);
};
constexpr OrderButton kOrderButtons[] = {
    {CDlgLayerList::IDC_BUTTON_UP, "上移", [](int row, int) { return row - 1; }},
    {CDlgLayerList::IDC_BUTTON_DOWN, "下移", [](int row, int) { return row + 1; }},
    {CDlgLayerList::IDC_BUTTON_TOP, "置顶", [](int, int) { return 0; }},
    {CDlgLayerList::IDC_BUTTON_BOTTOM, "置底", [](int, int rows) { return rows - 1; }},
};

}  // namespace

CDlgLayerList::CDlgLayerList(QWidget* parent) : CAdScreenDlg(IDD, parent), m_list(new CListCtrlCl) {
  setWindowTitle(QStringLiteral("图层列表"));
  PlaceControl(m_list, IDC_LIST_LAYERS, QRect(4, 4, 152, 118));
  PlaceControl(new QLabel, IDC_STATIC_STATUS, QRect(4, 126, 152, 12));
  // Four buttons 35 wide in steps of 39 start at 4, 43, 82 and 121, so the last one ends at 156,
  // the right edge of the list.
  int x = 4;
  for (const OrderButton& button : kOrderButtons) {
    AddButton(button.id, QString::fromUtf8(button.text), QRect(x, 142, 35, 14));
    x += 39;
  }
  AddButton(IDOK, QStringLiteral("确定"), QRect(24, 162, 50, 14));
  AddButton(IDCANCEL, QStringLiteral("取消"), QRect(86, 162, 50, 14));
}

BOOL CDlgLayerList::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  m_list->ApplyDefaultStyle();
  m_list->m_checkColumn = TRUE;
  m_list->m_multipleCheck = TRUE;
  const int width = m_list->viewport()->width() / 2;
  m_list->InsertColumn(0, L"图层名称", LVCFMT_LEFT, width);
  m_list->InsertColumn(1, L"位置", LVCFMT_LEFT, width);
  // The kind is not known yet in the constructor, so the buttons are made for all kinds and hidden
  // here for two of them.
  for (const OrderButton& button : kOrderButtons)
    GetDlgItem(button.id)->setVisible(m_kind == kConfiguredBaseMap);
  FindCandidates();
  FillRows();
  return TRUE;
}

void CDlgLayerList::FindCandidates() {
  CWorkspaceMgr* workspace = ViewWorkspace();
  // Without a workspace m_candidates stays empty, and FillRows then adds no row for any kind, as
  // configured layers need a candidate too.
  if (!workspace) return;
  if (m_kind == kWorkLayers) {
    Geo_string workPath, project;
    workspace->GetWorkPath(workPath);
    workspace->GetProjectName(project);
    m_folder = Geo_JoinPath(workPath, project);
    m_storage = workspace->GetWorkType();
  } else {
    workspace->GetBaseMapPath(m_folder);
    m_storage = workspace->GetBaseMapType();
  }
  if (m_storage != 0) return;
  const bool base = m_kind != kWorkLayers;
  m_candidates = FindLayerFiles(m_folder, base ? 1 : 0, base ? 0 : 1);
  // Layers already on the map must stay candidates here: FillRows drops a configured layer that it
  // cannot find among them.
  if (m_kind == kConfiguredBaseMap) return;
  // What the map holds already is not offered again.
  std::erase_if(m_candidates, [&](const LayerItem& item) {
    return m_kind == kWorkLayers ? workspace->HasLayer(item.name)
                                 : workspace->IsBaseLayerName(item.name) != 0;
  });
}

void CDlgLayerList::FillRows() {
  if (m_kind != kConfiguredBaseMap) {
    for (const LayerItem& item : m_candidates) AddRow(item, false);
    return;
  }
  std::vector<LayerItem> configured;
  CGlobalData::GetInstance()->ReadMapLayers(configured);
  // Names already given a row. With files A, B, C and the configuration B, X, A, B, the rows
  // become B and A checked, then C unchecked: X has no file, and the second B is a duplicate.
  std::vector<Geo_string> shown;
  for (const LayerItem& layer : configured) {
    if (FindLayerItem(m_candidates, layer.name) == m_candidates.end()) continue;
    if (std::find(shown.begin(), shown.end(), layer.name) != shown.end()) continue;
    AddRow(layer, true);
    shown.push_back(layer.name);
  }
  for (const LayerItem& item : m_candidates)
    if (std::find(shown.begin(), shown.end(), item.name) == shown.end()) AddRow(item, false);
}

void CDlgLayerList::AddRow(const LayerItem& item, bool checked) {
  const int row = m_list->InsertItem(m_list->GetItemCount(), item.name.c_str());
  m_list->SetItemText(row, 1, m_storage == 0 ? L"本地" : L"数据库");
  m_list->SetCheck(row, checked ? TRUE : FALSE);
}

BOOL CDlgLayerList::OnCommand(UINT id) {
  for (const OrderButton& button : kOrderButtons) {
    if (int(id) != button.id) continue;
    int row = m_list->GetSelectedRow();
    // Without a selection the click still counts as handled and does not go on to the base class.
    if (row < 0) return TRUE;
    // The target is not clamped: in a list of 5 rows, up from row 0 gives -1 and down from row 4
    // gives 5. MoveRow has to leave the row in place for these.
    int to = button.target(row, m_list->GetItemCount());
    m_list->MoveRow(row, to);
    return TRUE;
  }
  return CAdScreenDlg::OnCommand(id);
}

void CDlgLayerList::OnOK() {
  m_chosen.clear();
  for (int row = 0; row < m_list->GetItemCount(); ++row) {
    if (!m_list->GetCheck(row)) continue;
    // The row holds just the name, so the record returned is the one found in the folder, not the
    // one read from the configuration.
    const auto found = FindLayerItem(m_candidates, m_list->GetItemText(row, 0));
    if (found != m_candidates.end()) m_chosen.push_back(*found);
  }
  EndDialog(IDOK);
}

void CDlgLayerList::OnCancel() {
  // Drops the choice of an earlier run, so that GetChosenLayers is empty after a cancel.
  m_chosen.clear();
  CAdScreenDlg::OnCancel();
}
