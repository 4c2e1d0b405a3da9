#pragma once
// The work layers of a task, as the task pages list them: every layer of
// the map that is an editable vector layer and no base-map layer, the
// children of group layers included, in map order (a group's layers come
// before the layers that follow the group).

#include <vector>

#include "itf_map.h"
#include "workspace/workspace_mgr.h"

std::vector<CWorkspaceMgr::Layer> CollectTaskWorkLayers(korvath_map::ITF_Map* map,
                                                        CWorkspaceMgr& workspace);
