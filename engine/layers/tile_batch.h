#pragma once
// What travels between the web tile layer and its downloader during one
// batch of tiles.

#include <cstdint>
#include <string>
#include <vector>

#include "geo_string.h"

namespace korvath_map {

// The layer fills the first three, the downloader's planning the rest.
struct TileBatchContext {
  int32_t cacheId = 0;    // the layer cache drawn into
  int32_t viewWidth = 0;  // device frame, pixels
  int32_t viewHeight = 0;
  int32_t mosaicWidth = 0;  // all tiles of the batch side by side, pixels
  int32_t mosaicHeight = 0;
  int32_t xOffset = 0;  // the view's top-left corner in the mosaic
  int32_t yOffset = 0;
};

// One tile position of a batch.
struct TileRequest {
  Geo_string host;               // tile host as written in the list
  std::string request;           // request text of the main tile
  std::string overlayRequest;    // of the label overlay; empty without one
  std::vector<uint8_t> tile;     // PNG file of the main tile, empty when none came
  std::vector<uint8_t> overlay;  // PNG file of the overlay
  int32_t tileWidth = 256;
  int32_t tileHeight = 256;
  int32_t mosaicX = 0;  // the tile's pixel position in the mosaic
  int32_t mosaicY = 0;
  int32_t tileX = 0;  // tile numbers
  int32_t tileY = 0;
  int32_t zoom = 0;
};

}  // namespace korvath_map
