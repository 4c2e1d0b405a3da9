#pragma once
// The sample base map: the scene painted as an aerial-looking picture and
// cut into a tile pyramid, then packed into a raster tile pair by
// tools/rasterpair, which owns that file format.

#include <functional>
#include <string>

#include "sample_scene.h"

namespace base_map {

// Where the scene lands in a raster's map units.
struct MapPoint {
  double x;
  double y;
};
using MapFrame = std::function<MapPoint(sample_scene::Offset)>;

// Paints the scene in the map units of `frame` and writes the pair
// `<folder>/<name>.rsd` and `.rsx` with the python script `rasterPair`.
// `coordinateKind` is the pair's kind: 1 degrees, 2 metres. False, with
// the reason in `error`, when a step fails.
bool WriteRasterPair(const std::string& folder, const std::string& name, const MapFrame& frame,
                     int coordinateKind, const std::string& rasterPair, std::string& error);

}  // namespace base_map
