// The tile cache root of the web tile base map.

#include "workspace_mgr.h"

#if __has_include("itf_remote_layer.h")
#include "itf_remote_layer.h"

void CWorkspaceMgr::SetWebMapCacheDir(const Layer& layer, const Geo_string& folder) {
  korvath_map::Gis_ObjPtr<korvath_map::ITF_RemoteLayer> webMap;
  if (webMap.QueryFrom(layer.get(), L"ITF_RemoteLayer")) webMap->SetCacheDir(folder.c_str());
}
#else
// Until the engine declares the web tile layer's interface no such layer
// can be made, so there is no cache to point anywhere.
void CWorkspaceMgr::SetWebMapCacheDir(const Layer&, const Geo_string&) {}
#endif
