#include "web_tile_cache.h"

#include "geo_path.h"
#include "itf_layer.h"
#include "itf_remote_layer.h"

namespace {

using namespace korvath_map;

// Depth first, in list order: a group's layers come before the layers
// that follow the group.
Gis_ObjPtr<ITF_RemoteLayer> FindWebLayer(ITF_Layer* layer) {
  Gis_ObjPtr<ITF_RemoteLayer> web;
  if (web.QueryFrom(layer, L"ITF_RemoteLayer")) return web;
  Gis_ObjPtr<ITF_GroupLayer> group;
  if (!group.QueryFrom(layer, L"ITF_GroupLayer")) return web;
  for (int32_t i = 0; i < group->GetLayerCount(); ++i) {
    ITF_Layer* raw = nullptr;
    Gis_ObjPtr<ITF_Layer> child;
    if (group->GetLayer(&raw, i)) child.Adopt(raw);
    if ((web = FindWebLayer(child.get()))) return web;
  }
  return web;
}

}  // namespace

bool PointWebTileCache(ITF_Map* map, const Geo_string& dataPath) {
  if (!map) return false;
  for (uint32_t i = 0; i < map->GetLayerCount(); ++i) {
    Gis_ObjPtr<ITF_Layer> layer;
    map->GetLayer(&layer, i);
    if (Gis_ObjPtr<ITF_RemoteLayer> web = FindWebLayer(layer.get())) {
      // The layer wants its cache root with a closing separator.
      web->SetCacheDir((Geo_JoinPath(dataPath, L"GMap") + L"/").c_str());
      return true;
    }
  }
  return false;
}
