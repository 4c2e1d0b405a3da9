#pragma once
// The map view's workspace manager, which holds the open project; null
// while there is no view.

#include "frame/map_view_host.h"

inline CWorkspaceMgr* ViewWorkspace() {
  IMapViewHost* view = MapViewHost();
  return view ? view->GetWorkspaceMgr() : nullptr;
}
