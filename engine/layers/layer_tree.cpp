/*
 * Flattens a layer tree into its edit layers by walking it depth first. GroupOf decides at each
 * layer whether to descend or to ask for the edit interface.
 */
#include "layers/layer_tree.h"

namespace korvath_map {

namespace {

void CollectEditLayers(ITF_Layer* layer, std::vector<Gis_ObjPtr<ITF_EditLayer>>& out) {
  if (Gis_ObjPtr<ITF_GroupLayer> group = GroupOf(layer)) {
    const int32_t count = group->GetLayerCount();
    for (int32_t i = 0; i < count; ++i) {
      // Starts null, so a call that sets nothing gives an empty child, which is skipped.
      ITF_Layer* raw = nullptr;
      group->GetLayer(&raw, i);
      Gis_ObjPtr<ITF_Layer> child;
      child.Adopt(raw);
      if (child) CollectEditLayers(child.get(), out);
    }
    // A group ends here, even if it would answer to the edit interface.
    return;
  }
  Gis_ObjPtr<ITF_EditLayer> edit;
  if (edit.QueryFrom(layer, L"ITF_EditLayer")) out.push_back(edit);
}

}  // namespace

Gis_ObjPtr<ITF_GroupLayer> GroupOf(ITF_Layer* layer) {
  Gis_ObjPtr<ITF_Obj> isGroup;
  Gis_ObjPtr<ITF_GroupLayer> group;
  // The first query only tests the class; its pointer is not used further.
  if (isGroup.QueryFrom(layer, L"Gis_GroupLayer")) group.QueryFrom(layer, L"ITF_GroupLayer");
  return group;
}

std::vector<Gis_ObjPtr<ITF_EditLayer>> EditLayersOf(
    const std::vector<Gis_ObjPtr<ITF_Layer>>& layers) {
  std::vector<Gis_ObjPtr<ITF_EditLayer>> out;
  for (const Gis_ObjPtr<ITF_Layer>& layer : layers) CollectEditLayers(layer.get(), out);
  return out;
}

}  // namespace korvath_map
