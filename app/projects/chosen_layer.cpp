#include "projects/chosen_layer.h"

#include "stores/feature_type_db.h"

std::optional<LayerItem> ChosenLayer(CFeatureTypeDB& store, const Geo_string& name) {
  LayerItem item;
  // GetFeatureType answers true for a name it does not know, too.
  if (!store.HasAllTypes({name}) || !store.GetFeatureType(name, item)) return std::nullopt;
  item.name = name;
  item.LayerVisible = 1;
  item.IsBaseMap = 0;
  item.LayerEdit = 1;
  item.LayerVector = 1;
  return item;
}
