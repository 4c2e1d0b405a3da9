// Putting layers into the open project's map: base maps and work layers
// chosen in the layer list, work layers made from feature types, the web
// base map's tile kind, the overlay layers of inspection work; and the
// export of a work layer to a file.

#include "engine_binding/engine_out.h"
#include "frame/view_layer_dialogs.h"
#include "layer_dialogs/overlay_layer_names.h"
#include "layer_export/dlg_export_data_to_csv.h"
#include "resources/resource_ids.h"
#include "ui/dialog_registry.h"
#include "ui/message_box.h"
#include "view/kel_mapper_view.h"
#include "workspace/web_layer.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

constexpr int kRoadTiles = 0;
constexpr int kSatelliteTiles = 1;

// Colours of the overlay layers' marks: orange for inspected in place,
// dark red for a defect reported.
constexpr COLORREF kInspectedColour = RGB(255, 128, 0);
constexpr COLORREF kFaultColour = RGB(128, 0, 0);

// The layer's name between plain double quotes, as every layer failure
// message has it.
struct FailureText {
  const wchar_t* before;
  const wchar_t* after;
};
constexpr FailureText kBaseMapNotLoaded{L"底图\"", L"\"加载失败！"};
constexpr FailureText kWorkLayerNotLoaded{
    L"图层\"", L"\"加载失败！\r\n请检查图层文件是否存在、坐标系统是否匹配！"};
constexpr FailureText kWorkLayerNotCreated{L"图层\"", L"\"创建失败！"};

// Each entry through `step`; a failing one is told by name and the others
// go on.
template <class Step>
void ForEachTelling(const std::vector<LayerItem>& items, const FailureText& failure, Step step) {
  for (const LayerItem& item : items) {
    CWorkspaceMgr::Layer layer;
    if (step(item, layer)) continue;
    const Geo_string text = Geo_string(failure.before) + item.name + Geo_string(failure.after);
    AfxMessageBox(text.c_str());
  }
}

}  // namespace

bool CKel_MapperView::OnLayerCommand(UINT command) {
  switch (command) {
    case ID_LAYER_LOAD_BASE_MAP:
      LoadBaseMap();
      return true;
    case ID_LAYER_SATELLITE_TILES:
      SetWebTileKind(kSatelliteTiles);
      return true;
    case ID_LAYER_ROAD_TILES:
      SetWebTileKind(kRoadTiles);
      return true;
    case ID_LAYER_EXPORT:
      RunDialog(CDlgExportDataToCSV::IDD, this);
      return true;
    default:
      return false;
  }
}

void CKel_MapperView::LoadBaseMap() { LoadLayerFiles(true); }

void CKel_MapperView::LoadWorkLayers() {
  if (LoadLayerFiles(false)) SelectEditLayer(Geo_string());
}

// False when nothing was chosen. The first layers of an empty map decide
// the extent shown.
bool CKel_MapperView::LoadLayerFiles(bool baseMaps) {
  std::vector<LayerItem> chosen;
  if (!m_map || !m_layerDialogs || !m_layerDialogs->ChooseLayerFiles(this, baseMaps, chosen) ||
      chosen.empty())
    return false;
  const bool hadLayers = m_map->GetAllLayerCount() > 0;
  ForEachTelling(chosen, baseMaps ? kBaseMapNotLoaded : kWorkLayerNotLoaded,
                 [this](const LayerItem& item, CWorkspaceMgr::Layer& layer) {
                   return m_workspace->LoadLayer(item.name, item, layer);
                 });
  if (hadLayers)
    Refresh();
  else
    ZoomToFullExtent();
  return true;
}

void CKel_MapperView::CreateWorkLayers() {
  std::vector<LayerItem> chosen;
  if (!m_layerDialogs || !m_layerDialogs->ChooseFeatureTypes(this, chosen)) return;
  ForEachTelling(chosen, kWorkLayerNotCreated,
                 [this](const LayerItem& item, CWorkspaceMgr::Layer& layer) {
                   return m_workspace->CreateWorkLayer(item.name, item, layer);
                 });
}

// Only a project over the web base map has tiles to switch.
void CKel_MapperView::SetWebTileKind(int kind) {
  if (m_workspace->IsProjectClosed() || !m_workspace->IsWebMapProject()) return;
  if (ItfPtr<ITF_RemoteLayer> web = FindWebLayer(m_map.get())) {
    web->SetMapType(kind);
    m_webMapType = kind;
  }
  Refresh();
}

bool CKel_MapperView::AddOverlayMarker(ITF_VectorFeature* feature, int kind) {
  if (!feature || (kind != 0 && kind != 1)) return false;
  const auto source = TakeOut<ITF_Layer>([&](ITF_Layer** out) { feature->GetLayer(out); });
  ItfPtr<ITF_VectorLayerAgent> agent;
  CWorkspaceMgr::Layer overlay;
  if (!m_workspace->AttachLayerAgent(source, agent) ||
      !m_workspace->FindLayer(kind == 0 ? kInspectedOverlay : kFaultOverlay, overlay) ||
      !agent->Attach(overlay.get()))
    return false;
  const auto mark =
      TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->CreateFeature(out); });
  const auto geometry =
      TakeOut<ITF_Geometry>([&](ITF_Geometry** out) { feature->GetGeometry(out); });
  if (!mark || !geometry || !mark->SetGeometry(geometry.get()) || !mark->Store()) return false;
  Refresh();
  return true;
}

// Both overlay layers take the inspected layer's entry and its symbol in
// their own colour. The symbol handed out is a copy, and each layer keeps a
// copy of what it is given, so one symbol serves both.
bool CKel_MapperView::SetupInspectionOverlays(const Geo_string& layer) {
  FeatureTypeRec definition;
  if (m_workspace->GetTaskKind().defects != DefectWork::Inspection ||
      !m_workspace->GetWorkLayerDefinition(layer, definition))
    return false;
  CWorkspaceMgr::Layer inspected, editLayer;
  ItfPtr<ITF_VectorLayerAgent> agent;
  if (!m_workspace->FindLayer(layer, inspected) || !m_workspace->AttachLayerAgent(inspected, agent))
    return false;
  const auto symbol = TakeOut<ITF_Symbol>([&](ITF_Symbol** out) { agent->GetLayerSymbol(out); });
  if (!symbol) return false;
  // Making a work layer makes it the edit layer; an overlay never stays so.
  m_workspace->GetEditLayer(editLayer);
  const struct {
    const wchar_t* name;
    COLORREF colour;
  } overlays[] = {{kInspectedOverlay, kInspectedColour}, {kFaultOverlay, kFaultColour}};
  for (const auto& overlay : overlays) {
    CWorkspaceMgr::Layer made;
    if (!m_workspace->CreateWorkLayer(overlay.name, definition, made)) {
      if (editLayer) m_workspace->SetEditLayer(editLayer);
      return false;
    }
    symbol->SetColor(overlay.colour);
    agent->Attach(made.get());
    agent->SetLayerSymbol(symbol.get());
  }
  return m_workspace->SetEditLayerByName(layer);
}
