/*
 * Finds a layer entry by scanning the list from the front, so the list needs no sorting.
 */
#include "settings/field_records.h"

#include <algorithm>

std::vector<LayerItem>::iterator FindLayerItem(std::vector<LayerItem>& items,
                                               const Geo_string& name) {
  return std::find_if(items.begin(), items.end(),
                      [&](const LayerItem& item) { return item.name == name; });
}
