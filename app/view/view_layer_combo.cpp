// Band 0's combo box (3): the edit layer in collection work, the poles
// near the position in inspection and repair work.

#include "frame/cmd_band_helper.h"
#include "frame/map_frame.h"
#include "settings/feature_kind.h"
#include "tasks/task_work_layers.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

void CKel_MapperView::SelectEditLayer(const Geo_string& name) {
  std::vector<std::wstring> names;
  for (const CWorkspaceMgr::Layer& layer : CollectTaskWorkLayers(m_map.get(), *m_workspace))
    if (const wchar_t* layerName = layer->GetName()) names.push_back(layerName);
  Geo_string chosen = name;
  if (chosen.empty()) GetEditLayerName(chosen);
  if (m_frame) m_frame->GetCmdBands().FillCombo(names, chosen);
}

void CKel_MapperView::OnLayerComboSelChange() {
  if (!m_frame) return;
  const Geo_string text = m_frame->GetCmdBands().GetComboText();
  if (!m_workspace->GetTaskKind().collects) {
    m_faultStore.SelectListedFeature(text);
    return;
  }
  if (!m_workspace->SetEditLayerByName(text)) return;
  // Taps keep collecting, now into the new layer; its sketch is its own.
  if (IsTapTool(m_currentTool)) ChooseManualCollectTool();
  RefreshModeImages();
  CancelVertexEdit();
  m_vertexEditor.subMode = VertexSubMode::None;
  RefreshOverlay();
}

void CKel_MapperView::OnLayerComboDropDown() {
  if (!m_frame || m_workspace->GetTaskKind().collects) return;
  FillNearbyCombo(m_nearbyFeatures, m_frame->GetCmdBands().GetComboText());
}

void CKel_MapperView::FillNearbyCombo(const std::vector<ITF_VectorFeaturePtr>& features,
                                      const std::wstring& current) {
  std::vector<std::wstring> labels;
  for (const ITF_VectorFeaturePtr& feature : features)
    labels.push_back(FormatTowerLabel(feature.get()));
  if (m_frame) m_frame->GetCmdBands().FillCombo(labels, current);
}

// A pole's id is read after the last "(" of its label, as the defect
// store reads it: a line name may hold parentheses too ("10kV(北)线").
void CKel_MapperView::UpdateNearbyList() {
  if (!m_frame) return;
  CCmdBandHelper& bands = m_frame->GetCmdBands();
  const long shown = FaultStore::ListedFeatureId(bands.GetComboText());
  for (const ITF_VectorFeaturePtr& feature : m_nearbyFeatures)
    if (feature && long(feature->GetId()) == shown) return;
  FillNearbyCombo(m_nearbyFeatures);
  m_faultStore.SelectListedFeature(bands.GetComboText());
}
