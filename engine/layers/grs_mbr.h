#pragma once
// A map rectangle as the raster reader compares them: smallest x, smallest
// y, largest x, largest y. Edges belong to the rectangle, so rectangles
// that only touch intersect.

#include <algorithm>

#include "itf_geometry.h"

namespace korvath_map {

struct GRsMbr {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;

  static GRsMbr FromEnvelope(const Gis_EnvelopeRect& e) {
    return {e.left, e.bottom, e.right, e.top};
  }
  Gis_EnvelopeRect ToEnvelope() const { return {minX, maxY, maxX, minY}; }

  bool Contains(const GRsMbr& other) const {
    return minX <= other.minX && minY <= other.minY && maxX >= other.maxX && maxY >= other.maxY;
  }
  bool Intersects(const GRsMbr& other) const {
    return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
  }
  // False, `out` untouched, when the two do not intersect.
  bool Intersection(const GRsMbr& other, GRsMbr& out) const {
    if (!Intersects(other)) return false;
    out = {std::max(minX, other.minX), std::max(minY, other.minY), std::min(maxX, other.maxX),
           std::min(maxY, other.maxY)};
    return true;
  }
};

}  // namespace korvath_map
