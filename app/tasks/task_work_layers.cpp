/*
 * Walks the map's layers depth first and gathers the editable ones outside the base map. A map of
 * A, a group of B and base layer C, then D gives A, B, D.
 */
#include "tasks/task_work_layers.h"

#include "itf_layer.h"

using namespace korvath_map;

namespace {

void Collect(const CWorkspaceMgr::Layer& layer, CWorkspaceMgr& workspace,
             std::vector<CWorkspaceMgr::Layer>& out) {
  if (!layer) return;
  Gis_ObjPtr<ITF_GroupLayer> group;
  // A group is only descended into and never listed itself, even if it could also be edited.
  if (group.QueryFrom(layer.get(), L"ITF_GroupLayer")) {
    for (int32_t i = 0; i < group->GetLayerCount(); ++i) {
      ITF_Layer* raw = nullptr;
      CWorkspaceMgr::Layer child;
      // A child the group fails to give stays null, and the nested call drops it.
      if (group->GetLayer(&raw, i)) child.Adopt(raw);
      Collect(child, workspace, out);
    }
    return;
  }
  Gis_ObjPtr<ITF_EditLayer> edit;
  if (edit.QueryFrom(layer.get(), L"ITF_EditLayer") && workspace.IsBaseLayer(layer) == 0)
    out.push_back(layer);
}

}  // namespace

std::vector<CWorkspaceMgr::Layer> CollectTaskWorkLayers(ITF_Map* map, CWorkspaceMgr& workspace) {
  std::vector<CWorkspaceMgr::Layer> layers;
  if (!map) return layers;
  for (uint32_t i = 0; i < map->GetLayerCount(); ++i) {
    CWorkspaceMgr::Layer layer;
    if (map->GetLayer(&layer, i)) Collect(layer, workspace, layers);
  }
  return layers;
}
