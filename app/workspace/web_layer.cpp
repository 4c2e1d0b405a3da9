/*
 * Finds the web layer by asking objects for their interfaces, not by name: FindWebLayer walks the
 * map's top level and FindInLayer recurses into groups.
 */
#include "workspace/web_layer.h"

using namespace korvath_map;

namespace {

Gis_ObjPtr<ITF_RemoteLayer> FindInLayer(ITF_Layer* layer) {
  Gis_ObjPtr<ITF_RemoteLayer> web;
  if (web.QueryFrom(layer, L"ITF_RemoteLayer")) return web;
  Gis_ObjPtr<ITF_GroupLayer> group;
  if (!group.QueryFrom(layer, L"ITF_GroupLayer")) return web;
  for (int32_t i = 0; i < group->GetLayerCount(); ++i) {
    ITF_Layer* raw = nullptr;
    Gis_ObjPtr<ITF_Layer> child;
    if (group->GetLayer(&raw, i)) child.Adopt(raw);
    // The assignment leaves web null after a child without a match, so an exhausted group returns
    // null.
    if ((web = FindInLayer(child.get()))) return web;
  }
  return web;
}

}  // namespace

Gis_ObjPtr<ITF_RemoteLayer> FindWebLayer(ITF_Map* map) {
  if (!map) return nullptr;
  for (uint32_t i = 0; i < map->GetLayerCount(); ++i) {
    Gis_ObjPtr<ITF_Layer> layer;
    map->GetLayer(&layer, i);
    if (Gis_ObjPtr<ITF_RemoteLayer> web = FindInLayer(layer.get())) return web;
  }
  return nullptr;
}
