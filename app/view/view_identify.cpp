// Identify: after a selection tap, the attribute dialog of the first
// feature selected in the layer the user names. Several layers holding a
// selection are offered in a popup at the tap; the inspection overlay
// layers only mark what others hold and are never offered. The selection
// shows while the dialog is open and is dropped when it closes.

#include <QString>

#include "engine_binding/engine_out.h"
#include "itf_arrays.h"
#include "layer_dialogs/overlay_layer_names.h"
#include "resources/resource_ids.h"
#include "ui/dialog_registry.h"
#include "ui/popup_menu.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

constexpr size_t kChooserSize = 5;  // layers offered at most

struct HitLayer {
  int position;
  std::wstring name;
};

}  // namespace

void CKel_MapperView::Identify(const POINT& press) {
  std::vector<int> positions;
  m_workspace->GetHitLayers(positions);
  const bool inspection = m_workspace->GetTaskKind().defects == DefectWork::Inspection;
  std::vector<HitLayer> hits;
  for (int position : positions) {
    Geo_string name;
    if (!m_workspace->GetLayerName(position, name)) continue;
    if (inspection && IsInspectionOverlay(name)) continue;
    hits.push_back({position, name.toWString()});
  }
  if (hits.empty()) {
    RefreshOverlay();
    EndMeasure();
    return;
  }
  if (hits.size() == 1) {
    ShowSelectedFeature(Geo_string(hits.front().name.c_str()), false);
    EndMeasure();
    DropTapSelection();
    return;
  }
  MenuPopup layers{L"", {}};
  for (size_t i = 0; i < hits.size() && i < kChooserSize; ++i)
    layers.commands.push_back({ID_IDENTIFY_FIRST + UINT(hits[i].position), hits[i].name.c_str()});
  const CPopupMenu chooser(MenuResource{0, {layers}}, 0);
  const UINT chosen =
      chooser.Track(this, mapToGlobal(QPoint(press.x, press.y)), PopupAlign::LeftTop);
  EndMeasure();
  if (chosen) OnCommand(chosen);
  DropTapSelection();
}

// What a tap selected shows only while its dialog, or its chooser, is
// open: left selected, it would stay red with nothing to clear it.
void CKel_MapperView::DropTapSelection() {
  if (!m_map) return;
  m_map->ClearSelection();
  RefreshMap();
  RefreshOverlay();
}

void CKel_MapperView::OnIdentifyChoice(UINT command) {
  Geo_string name;
  if (m_workspace->GetLayerName(int(command - ID_IDENTIFY_FIRST), name))
    ShowSelectedFeature(name, true);
}

// A layer picked in the chooser keeps its selection alone, so the map shows
// which features the dialog is about.
void CKel_MapperView::ShowSelectedFeature(const Geo_string& layer, bool chosen) {
  ItfPtr<ITF_VectorLayerAgent> agent;
  if (!m_workspace->AttachLayerByName(layer, agent)) return;
  const auto ids = TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { agent->GetSelectedIds(out); });
  int first = 0;
  if (!ids || ids->GetCount() == 0 || !ids->GetAt(0, &first)) return;
  if (chosen) {
    if (m_map) m_map->ClearSelection();
    agent->SelectByIds(ids.get(), 0);
    RefreshMap();
    RefreshOverlay();
  }
  ShowFeatureAttributes(layer, TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) {
                          agent->GetFeature(first, out);
                        }),
                        this);
}

int CKel_MapperView::ShowFeatureAttributes(const Geo_string& layer,
                                           const ITF_VectorFeaturePtr& feature, QWidget* parent) {
  m_identifiedFeature = feature;
  m_identifiedLayer = layer;
  const int result = RunDialog(IDD_TAB_ATTRITUTE, parent);
  m_identifiedFeature = nullptr;
  m_identifiedLayer = Geo_string();
  return result;
}
