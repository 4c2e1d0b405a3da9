#pragma once
// The map's layers as a tree: group layers hold layers of their own.

#include <vector>

#include "itf_layer.h"

namespace korvath_map {

// The group interface of a group layer; null for any other layer.
Gis_ObjPtr<ITF_GroupLayer> GroupOf(ITF_Layer* layer);

// The edit layers of a tree, in index order, each group's children where
// the group stands; a group is not itself one.
std::vector<Gis_ObjPtr<ITF_EditLayer>> EditLayersOf(
    const std::vector<Gis_ObjPtr<ITF_Layer>>& layers);

}  // namespace korvath_map
