#include "launcher/web_tile_cache.h"

#include "geo_path.h"
#include "workspace/web_layer.h"

bool PointWebTileCache(korvath_map::ITF_Map* map, const Geo_string& dataPath) {
  korvath_map::Gis_ObjPtr<korvath_map::ITF_RemoteLayer> web = FindWebLayer(map);
  if (!web) return false;
  // The layer wants its cache root with a closing separator.
  web->SetCacheDir((Geo_JoinPath(dataPath, L"GMap") + L"/").c_str());
  return true;
}
