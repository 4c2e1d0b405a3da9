/*
 * Ties the web layer's tile cache to the data root, and changes nothing when no such layer exists.
 */
#include "launcher/web_tile_cache.h"

#include "geo_path.h"
#include "settings/project_files.h"
#include "workspace/web_layer.h"

bool PointWebTileCache(korvath_map::ITF_Map* map, const Geo_string& dataPath) {
  korvath_map::Gis_ObjPtr<korvath_map::ITF_RemoteLayer> web = FindWebLayer(map);
  if (!web) return false;
  web->SetCacheDir(WebTileCacheFolder(dataPath).c_str());
  return true;
}
