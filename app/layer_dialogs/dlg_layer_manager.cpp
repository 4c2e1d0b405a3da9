/*
 * Lists the work layers with their visibility, edit state and style, and lets the user choose the
 * edit layer. FillList rebuilds every row from the workspace and is run again after layers are
 * created or loaded. Base layers and the two overlays are passed over, but each row keeps its
 * layer's position in the map.
 */
#include "layer_dialogs/dlg_layer_manager.h"

#include "frame/map_view_host.h"
#include "layer_dialogs/layer_dialogs_host.h"
#include "layer_dialogs/overlay_layer_names.h"
#include "ui/message_box.h"
#include "ui/rich_list_ctrl.h"

CDlgLayerManager::CDlgLayerManager(ILayerDialogsHost* view, QWidget* parent)
    : CLayerPage(IDD, IDC_LIST, view, parent) {}

BOOL CDlgLayerManager::OnInitDialog() {
  CLayerPage::OnInitDialog();
  SetupList(
      {{L"图层名称", 3, true}, {L"可视", 2, true}, {L"可编辑", 2, true}, {L"图层风格", 2, false}});
  FillList();
  return TRUE;
}

int CDlgLayerManager::LastPosition() {
  // Without a workspace the result is -1, below FirstPosition(), which makes the range empty.
  return m_workspace ? m_workspace->CountWorkLayers() - 1 : -1;
}

bool CDlgLayerManager::MoveLayerTo(const Geo_string& name, int position) {
  return m_workspace->MoveWorkLayer(name, position);
}

void CDlgLayerManager::FillList() {
  if (m_nCurLayer > LastPosition()) m_nCurLayer = 0;
  ClearRows();
  if (!m_workspace) return;
  Layer layer;
  for (int i = 0; m_workspace->GetLayerAt(i, layer); ++i) {
    if (m_workspace->IsBaseLayer(layer)) continue;
    const Geo_string name = layer->GetName();
    if (name == kInspectedOverlay || name == kFaultOverlay) continue;
    AddLayerRow(i, layer, VectorImage(layer, i));
  }
}

void CDlgLayerManager::AddLayerRow(int position, const Layer& layer, int image) {
  Layer edit;
  if (!m_workspace->GetEditLayer(edit)) return;
  const int row = AddRow(position, layer, image);
  SetVisibleCell(row, kVisibleColumn, layer);
  // Compared by object and not by name, so only the edit layer itself is marked.
  const bool editing = edit.get() == layer.get();
  m_list->SetItemText(row, kEditColumn, editing ? L"是" : L"否");
  m_list->SetItemImage(row, kEditColumn, editing ? kImageEdit : kImageNotEdit);
  SetSwatch(row, kStyleColumn, layer);
}

bool CDlgLayerManager::OnPageColumn(int column, const Layer& layer) {
  if (column != kEditColumn) return false;
  // In a task that does not collect, the click is answered with true but the edit layer stays as
  // it is.
  if (!m_workspace->GetTaskKind().collects) return true;
  if (IsCollectBusy()) {
    AfxMessageBox(L"请先保存当前图层编辑数据", MB_ICONINFORMATION);
    return false;
  }
  // A layer without the edit interface cannot become the edit layer.
  if (!m_workspace->GetEditLayerItf(layer)) return false;
  m_workspace->SetEditLayer(layer);
  return true;
}

void CDlgLayerManager::CreateLayer() {
  if (m_view) m_view->CreateWorkLayers();
  FillList();
}

void CDlgLayerManager::OpenLayer() {
  if (m_view) m_view->LoadWorkLayers();
  FillList();
}

// Creating is available exactly when opening is.
void CDlgLayerManager::OnUpdateCreateLayer(CCmdUI* cmdUI) { OnUpdateOpenLayer(cmdUI); }
