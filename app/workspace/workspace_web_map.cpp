// The tile cache root of the web tile base map.

#include "itf_remote_layer.h"
#include "workspace/workspace_mgr.h"

void CWorkspaceMgr::SetWebMapCacheDir(const Layer& layer, const Geo_string& folder) {
  korvath_map::Gis_ObjPtr<korvath_map::ITF_RemoteLayer> webMap;
  if (webMap.QueryFrom(layer.get(), L"ITF_RemoteLayer")) webMap->SetCacheDir(folder.c_str());
}
