// Vertex editing of the edit layer's stored features: the sub-mode
// commands of the editing band and the edit tool bar, taps and drags of
// the vertex-edit tool, and the finish, which writes the edited copy back
// (or deletes the selected features) and hands the upload queue a record
// of each feature it changed.

#include "engine_binding/engine_out.h"
#include "frame/map_frame.h"
#include "geometry/feature_fields.h"
#include "itf_arrays.h"
#include "itf_layer.h"
#include "itf_vector_layer_agent.h"
#include "ledgers/ledger_link.h"
#include "resources/command_table.h"
#include "resources/resource_ids.h"
#include "settings/global_data.h"
#include "ui/message_box.h"
#include "upload/data_backup_sender.h"
#include "upload/upload_operation.h"
#include "view/kel_mapper_view.h"
#include "workspace/card_space.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

std::vector<int> ReadIds(ITF_IntArray* ids) {
  std::vector<int> read;
  const uint32_t count = ids ? ids->GetCount() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    int id = 0;
    if (ids->GetAt(i, &id)) read.push_back(id);
  }
  return read;
}

std::vector<int> SelectedIds(ITF_VectorLayerAgent* agent) {
  return ReadIds(
      TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { agent->GetSelectedIds(out); }).get());
}

}  // namespace

bool CKel_MapperView::OnVertexCommand(UINT command) {
  const bool finish = command == ID_VERTEX_FINISH;
  const VertexSubMode subMode = VertexSubModeOfCommand(command);
  if (!finish && subMode == VertexSubMode::None) return false;
  // A sub-mode the edit layer cannot take (a point has no vertices to
  // insert) would leave a mode that no tap can use.
  if (!ProgramCommands().IsEnabled(command, GetCommandState())) return true;
  if (finish) {
    OnFinishVertexEdit();
  } else {
    OnVertexTool(subMode);
  }
  return true;
}

void CKel_MapperView::OnVertexTool(VertexSubMode subMode) {
  CancelVertexEdit();
  if (m_vertexEditor.subMode == subMode) {
    m_vertexEditor.subMode = VertexSubMode::None;
    m_currentTool = ToolNone;
  } else {
    m_vertexEditor.subMode = subMode;
    m_currentTool = ToolVertexEdit;
  }
  EndMeasure();
  SyncToolButtons();
  LeaveManualCollection();
}

bool CKel_MapperView::IsPointKindLayer() const {
  return IsPointKind(m_workspace->GetEditGeomType());
}

// Reads the edit layer's selection after a reselection in the box; the
// first selected feature is the one edited, as the finish writes the first
// selected id.
CVertexEditor::Picker CKel_MapperView::VertexPicker() {
  return [this](const Gis_EnvelopeRect& box, bool reselect) {
    ItfPtr<ITF_Geometry> picked;
    CWorkspaceMgr::Layer layer;
    ItfPtr<ITF_VectorLayerAgent> agent;
    if (!m_workspace->GetEditLayer(layer) || !layer || !m_workspace->AttachLayerAgent(layer, agent))
      return picked;
    if (reselect) {
      layer->SelectByEnvelope(&box, 0, 0);
      // The selection learns its ids while it is drawn.
      RefreshMap();
    }
    const std::vector<int> ids = SelectedIds(agent.get());
    for (const int id : ids) {
      const auto feature =
          TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->GetFeature(id, out); });
      if (!feature) return ItfPtr<ITF_Geometry>();
      if (id == ids.front())
        picked = TakeOut<ITF_Geometry>([&](ITF_Geometry** out) { feature->GetGeometry(out); });
    }
    return picked;
  };
}

void CKel_MapperView::VertexEditRelease(const Gis_PointXYZ& at, const Gis_EnvelopeRect& near,
                                        const Gis_EnvelopeRect& wide) {
  m_stylusPoints.clear();
  bool repaint = false;
  if (m_vertexEditor.OnTap(VertexPicker(), near, wide, at, repaint))
    RefreshOverlay();
  else if (repaint)
    update();
}

void CKel_MapperView::VertexEditDrag(const POINT& stylus) {
  ItfPtr<ITF_DisplayTrans> trans = GetDisplayTrans();
  if (!trans) return;
  Gis_PointXYZ at{0, 0, 0};
  trans->DeviceXToMapX(stylus.x, &at.x);
  trans->DeviceYToMapY(stylus.y, &at.y);
  bool moved = false;
  if (m_vertexEditor.subMode == VertexSubMode::MoveFeature)
    moved = m_vertexEditor.DragFeature(at);
  else if (m_vertexEditor.subMode == VertexSubMode::MoveVertex)
    moved = m_vertexEditor.MoveVertex(at);
  else
    return;
  if (moved)
    RefreshOverlay();
  else
    update();
}

void CKel_MapperView::CancelVertexEdit() {
  m_vertexEditor.Reset();
  CWorkspaceMgr::Layer layer;
  if (m_workspace->GetEditLayer(layer) && layer) layer->ClearSelection();
  Refresh();
}

bool CKel_MapperView::ValidateEditedGeometry() {
  if (m_vertexEditor.HasEnoughVertices()) return true;
  AfxMessageBox(L"操作失败，对象点数已达到最小值！");
  CWorkspaceMgr::Layer layer;
  if (m_workspace->GetEditLayer(layer) && layer) layer->ClearSelection();
  m_vertexEditor.Reset();
  RefreshOverlay();
  return false;
}

bool CKel_MapperView::GetSelectedFeatureId(int& id) const {
  CWorkspaceMgr::Layer layer;
  ItfPtr<ITF_VectorLayerAgent> agent;
  if (!m_workspace->GetEditLayer(layer) || !layer || !m_workspace->AttachLayerAgent(layer, agent))
    return false;
  const std::vector<int> ids = SelectedIds(agent.get());
  if (ids.empty()) return false;
  id = ids.front();
  return true;
}

// Finishing with nothing picked does nothing: the edit layer's selection
// may hold features the user chose for something else.
void CKel_MapperView::OnFinishVertexEdit() {
  if (m_vertexEditor.storedParts.empty()) return;
  if (!ValidateEditedGeometry()) return;
  CWorkspaceMgr::Layer layer;
  if (!m_workspace->GetEditLayer(layer) || !layer) {
    CancelVertexEdit();
    return;
  }
  if (m_vertexEditor.editedParts.empty()) {
    DeleteSelectedFeatures(layer);
    m_vertexEditor.Reset();
    Refresh();
    return;
  }
  const ItfPtr<ITF_Geometry> geometry = m_vertexEditor.BuildEditedGeometry();
  int id = 0;
  ItfPtr<ITF_VectorLayerAgent> agent;
  if (!geometry || !GetSelectedFeatureId(id) || !m_workspace->AttachLayerAgent(layer, agent)) {
    CancelVertexEdit();
    return;
  }
  const auto feature =
      TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->GetFeature(id, out); });
  if (!feature) {
    CancelVertexEdit();
    return;
  }
  const Geo_string name(layer->GetName());
  std::vector<FieldDef> fields;
  m_workspace->GetLayerFields(name, fields);
  FillFeatureMeasures(feature.get(), geometry.get(), fields);
  const bool noted = NoteEditedFeature(name, feature, kOperationModify);
  // A geometry the layer does not hold must not reach the server.
  if (!noted || !feature->SetGeometry(geometry.get()) || feature->Store() != 1) {
    if (noted) DropEditedFeature(name);
    AfxMessageBox(L"保存失败！");
    if (IsProjectCardFull(*m_workspace)) AfxMessageBox(kCardFullText);
    CancelVertexEdit();
    return;
  }
  // The feature stays in its layer, so it keeps its ledger row.
  Geo_string ledger;
  m_workspace->GetLedgerDbPath(ledger);
  QueueEditedFeature(feature, kOperationModify, FindLinkedLedgerRow(ledger, name, uint32_t(id)));
  m_vertexEditor.Reset();
  Refresh();
}

// A feature the layer refused to delete keeps its ledger row and sends
// nothing; the deleted one is read for its record as it was fetched.
int CKel_MapperView::DeleteSelectedFeatures(const CWorkspaceMgr::Layer& layer) {
  ItfPtr<ITF_VectorLayerAgent> agent;
  if (!layer || !m_workspace->AttachLayerAgent(layer, agent)) return 0;
  const Geo_string name(layer->GetName());
  Geo_string ledger;
  m_workspace->GetLedgerDbPath(ledger);
  // Each deletion clears the selection: its ids are read first.
  const std::vector<int> ids = SelectedIds(agent.get());
  for (const int id : ids) {
    const auto feature =
        TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->GetFeature(id, out); });
    if (feature && !NoteEditedFeature(name, feature, kOperationDelete)) continue;
    if (agent->DeleteFeature(id) != 1) {
      DropEditedFeature(name);
      continue;
    }
    if (!feature) continue;
    QueueEditedFeature(feature, kOperationDelete, ReleaseLedgerUse(ledger, name, uint32_t(id)));
  }
  return int(ids.size());
}

std::int64_t CKel_MapperView::ReleaseLedgerUse(const Geo_string& ledgerPath,
                                               const Geo_string& layerName, uint32_t featureId) {
  if (ledgerPath.empty() || layerName.empty()) return 0;
  return ReleaseLedgerLink(ledgerPath, layerName, featureId);
}

bool CKel_MapperView::NoteEditedFeature(const Geo_string& layerName,
                                        const ITF_VectorFeaturePtr& feature,
                                        std::int16_t operation) {
  return !m_frame ||
         m_frame->GetUploadQueue().NoteGatherEdit(layerName, feature, operation,
                                                  CGlobalData::GetInstance()->GetGnssSeconds());
}

void CKel_MapperView::DropEditedFeature(const Geo_string& layerName) {
  if (m_frame) m_frame->GetUploadQueue().DropEditNote(layerName);
}

void CKel_MapperView::QueueEditedFeature(const ITF_VectorFeaturePtr& feature,
                                         std::int16_t operation, std::int64_t ledgerRow) {
  if (m_frame)
    m_frame->GetUploadQueue().QueueGatherFeature(feature, operation, uint32_t(ledgerRow),
                                                 CGlobalData::GetInstance()->GetGnssSeconds());
}
