#pragma once
// Where the web tile base map keeps its downloaded tiles.

#include "geo_string.h"
#include "itf_map.h"

// Sets the tile cache of the map's first web tile layer, looking inside
// group layers too, to the data root's (WebTileCacheFolder). False when the
// map has none.
bool PointWebTileCache(korvath_map::ITF_Map* map, const Geo_string& dataPath);
