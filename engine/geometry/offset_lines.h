#pragma once
// Lines drawn beside their geometry: the polyline parallel to a point list
// at a fixed distance with mitred joints, and the removal of the small
// loops such a line forms inside tight bends.

#include <cstdint>
#include <vector>

#include "geometry/plane_geometry.h"

namespace korvath_map {

// The n points of the line at distance *d beside `in` (positive: left of
// the direction of travel) into `out`: 1; 0 with `out` untouched when a
// pointer is null or n < 2. Lists of up to 5000 points reuse a scratch
// area of the calling thread instead of allocating one.
int OffsetPolyline(const PlanePoint* in, uint32_t n, const double* d, PlanePoint* out);

// `destination` resized to the source's length and filled by
// OffsetPolyline; its result. An empty source answers 0.
int OffsetPointList(const std::vector<PlanePoint>& source, std::vector<PlanePoint>& destination,
                    const double* d);

// Drops middle points of straight runs and cuts the loops where the
// segments on either side of one segment cross: 1; 0 below 3 points.
int RemoveKinks(std::vector<PlanePoint>& points);

}  // namespace korvath_map
