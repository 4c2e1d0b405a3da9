// The edit layer, and showing, hiding, moving and removing layers with the
// project settings file kept in step.

#include "engine_binding/engine_out.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

bool CWorkspaceMgr::GetEditLayer(Layer& layer) const {
  layer = m_editLayer;
  return static_cast<bool>(layer);
}

bool CWorkspaceMgr::SetEditLayer(const Layer& layer) {
  if (!m_open || !layer) return false;
  if (IsBaseLayer(layer)) return true;
  if (m_editLayer) m_settings.SetLayerEdit(m_editLayer->GetName(), 0);
  m_editLayer = layer;
  const Geo_string name = layer->GetName();
  m_settings.SetLayerEdit(name, 1);
  SetLayerVisible(name, true);
  return true;
}

bool CWorkspaceMgr::SetEditLayerByName(const Geo_string& name) {
  Layer layer;
  return FindLayer(name, layer) && SetEditLayer(layer);
}

FeatureKind CWorkspaceMgr::GetEditGeomType() { return GetLayerGeomType(m_editLayer); }

FeatureKind CWorkspaceMgr::GetLayerGeomType(const Layer& layer) {
  if (!AttachAgent(layer)) return FeatureKindNone;
  const ItfPtr<ITF_ColumnInfo> columns =
      TakeOut<ITF_ColumnInfo>([&](ITF_ColumnInfo** out) { m_agent->GetColumnInfo(out); });
  return columns ? static_cast<FeatureKind>(columns->GetGeometryKind()) : FeatureKindNone;
}

// Collection goes into the edit layer, which must stay visible.
bool CWorkspaceMgr::SetLayerVisible(const Geo_string& name, bool visible) {
  Layer layer;
  if (!FindLayer(name, layer)) return false;
  if (!visible && layer.get() == m_editLayer.get()) return false;
  layer->SetVisible(visible ? 1 : 0);
  m_settings.SetLayerVisible(name, visible ? 1 : 0);
  return true;
}

bool CWorkspaceMgr::MoveWorkLayer(const Geo_string& name, int position) {
  Layer layer;
  if (!FindLayer(name, layer) || position < 0 || position >= CountWorkLayers()) return false;
  m_map->MoveLayer(layer, position);
  return m_settings.SetWorkLayerPos(name, position);
}

// Base-map layers keep their order in the file counted from the first
// base-map layer; a position among the work layers has no place there.
bool CWorkspaceMgr::MoveBaseLayer(const Geo_string& name, int position) {
  Layer layer;
  if (!FindLayer(name, layer) || position < 0 ||
      position >= static_cast<int>(m_map->GetAllLayerCount()))
    return false;
  m_map->MoveLayer(layer, position);
  const int basePosition = position - CountWorkLayers();
  return basePosition >= 0 && m_settings.SetBaseLayerPos(name, basePosition);
}

bool CWorkspaceMgr::RemoveLayer(const Geo_string& name) {
  Layer layer;
  ItfPtr<ITF_Obj> webMap;
  if (!FindLayer(name, layer) || webMap.QueryFrom(layer.get(), L"ITF_RemoteLayer")) return false;
  const bool base = IsBaseLayer(layer) != 0;
  if (!m_map->RemoveLayer(layer)) return false;
  if (base) {
    m_settings.RemoveBaseLayer(name);
  } else {
    m_collect.RemoveSketch(name);
    m_settings.RemoveWorkLayer(name);
  }
  if (layer.get() == m_editLayer.get()) {
    // A removed layer is no edit layer, whether or not a successor is found.
    m_editLayer = nullptr;
    Layer first;
    if (GetLayerAt(0, first) && AttachAgent(first) && !IsBaseLayer(first)) SetEditLayer(first);
  }
  return true;
}
