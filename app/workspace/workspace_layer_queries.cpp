// Which layers the map holds, by name and position, and which of them are
// work layers and which base-map layers.

#include "workspace/workspace_mgr.h"

using namespace korvath_map;

// The open test comes first, so m_map is not used without an open project. True also guarantees a
// layer that is not null.
bool CWorkspaceMgr::FindLayer(const Geo_string& name, Layer& layer) const {
  return m_open && m_map->GetLayerByName(&layer, name.c_str()) && layer;
}

bool CWorkspaceMgr::HasLayer(const Geo_string& name) const {
  Layer layer;
  return FindLayer(name, layer);
}

// Failing past the last position is what ends the loops in CollectLayers and GetHitLayers.
bool CWorkspaceMgr::GetLayerAt(int position, Layer& layer) const {
  return m_open && position >= 0 && m_map->GetLayer(&layer, position) && layer;
}

bool CWorkspaceMgr::GetLayerName(int position, Geo_string& name) const {
  Layer layer;
  if (!GetLayerAt(position, layer)) return false;
  name = layer->GetName();
  return true;
}

// A vector layer opened with the base-map flag refuses edits; every layer
// that is no vector layer (raster, web tiles) is a base-map layer.
int CWorkspaceMgr::IsBaseLayer(const Layer& layer) {
  // The null test must precede the attach: AttachAgent fails for null too, and a missing layer
  // would then count as a base-map layer.
  if (!layer) return 0;
  if (!AttachAgent(layer)) return 1;
  return m_agent->IsEditRefused() != 0 ? 1 : 0;
}

// Returns 0 for an unknown name as well as for a work layer; HasLayer tells the two apart.
int CWorkspaceMgr::IsBaseLayerName(const Geo_string& name) {
  Layer layer;
  return FindLayer(name, layer) ? IsBaseLayer(layer) : 0;
}

// Counts afresh by attaching m_agent to one layer after another, so a caller using m_agent must
// attach it again afterwards.
int CWorkspaceMgr::CountWorkLayers() {
  std::vector<Layer> layers;
  GetWorkLayers(layers);
  return static_cast<int>(layers.size());
}

// What is not a work layer is a base layer: five layers with two work layers give 3.
int CWorkspaceMgr::CountBaseLayers() {
  if (!m_open) return 0;
  return static_cast<int>(m_map->GetLayerCount()) - CountWorkLayers();
}

// One loop serves both kinds, keeping the map's order. The result tells whether a project is open,
// so true may come with an empty list.
bool CWorkspaceMgr::CollectLayers(bool base, std::vector<Layer>& layers) {
  layers.clear();
  Layer layer;
  for (int i = 0; GetLayerAt(i, layer); ++i) {
    if ((IsBaseLayer(layer) != 0) == base) layers.push_back(layer);
  }
  return m_open;
}

bool CWorkspaceMgr::GetWorkLayers(std::vector<Layer>& layers) {
  return CollectLayers(false, layers);
}

bool CWorkspaceMgr::GetBaseLayers(std::vector<Layer>& layers) {
  return CollectLayers(true, layers);
}

bool CWorkspaceMgr::GetWorkLayerNames(std::vector<Geo_string>& names) {
  std::vector<Layer> layers;
  GetWorkLayers(layers);
  names.clear();
  for (const Layer& layer : layers) names.emplace_back(layer->GetName());
  return m_open;
}

// Gives positions, in ascending order, which hold only until a layer is moved or removed.
bool CWorkspaceMgr::GetHitLayers(std::vector<int>& positions) const {
  positions.clear();
  Layer layer;
  for (int i = 0; GetLayerAt(i, layer); ++i) {
    if (layer->GetSelectionCount() != 0) positions.push_back(i);
  }
  return m_open;
}

// Reads the recorded definition from the settings, not from the layer, so m_agent stays where it
// was.
bool CWorkspaceMgr::GetWorkLayerDefinition(const Geo_string& name, FeatureTypeRec& definition) {
  return m_open && m_settings.ReadWorkLayer(name, definition);
}
