#pragma once
// The map's web tile layer, the first one met walking the layers depth
// first in list order: a group's layers come before those that follow it.

#include "itf_map.h"
#include "itf_remote_layer.h"

// Null when the map holds none.
korvath_map::Gis_ObjPtr<korvath_map::ITF_RemoteLayer> FindWebLayer(korvath_map::ITF_Map* map);
