#pragma once
// The shift of a WGS-84 position into the GCJ-02 system that web map tiles
// of China are drawn in, in the published integer form of the routine.

#include <cstdint>

namespace korvath_map {

// Coordinates are in units of 1/3686400 degree (1/1024 arc-second).
constexpr double kGcjUnitsPerDegree = 3686400.0;
constexpr double kGcjDegreesPerUnit = 2.712673611111111e-7;
// Answered for a position outside the box the offset is defined for.
constexpr int kGcjOutOfBounds = -27137;

// 0 and the shifted position; kGcjOutOfBounds with both outputs 0 outside
// 72.004..137.8347 degrees east and 0.8293..55.8271 degrees north.
int WgsToGcj(int32_t longitude, int32_t latitude, int32_t* gcjLongitude, int32_t* gcjLatitude);

// The routine's sine: a series cut after its degree-11 term.
double GcjSeriesSine(double x);

}  // namespace korvath_map
