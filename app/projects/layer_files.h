#pragma once
// The layer files of one folder (not its sub-folders) that a layer list
// offers: a ".gdx" file is a vector layer, an ".rsd" file a raster layer,
// the extension compared in any letter case. A vector layer is offered on
// its ".gdx" alone; a missing ".db" shows when it is loaded.

#include <vector>

#include "geo_string.h"
#include "settings/field_records.h"

// Named by the file name without its extension, type -1 (not known until
// loaded), visible, IsBaseMap and LayerEdit as given; in the folder's
// listing order, nothing for a missing folder.
std::vector<LayerItem> FindLayerFiles(const Geo_string& folder, int isBaseMap, int layerEdit);
