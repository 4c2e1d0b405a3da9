#pragma once
// A target the map view navigates to, as the waypoint store keeps the
// view's list of them: copied whole, and marked once the arrival at it has
// been announced.

#include <cstdint>

#include "geo_string.h"

struct NaviTarget {
  Geo_string name;
  double x = 0;  // position in map coordinates
  double y = 0;
  double z = 0;
  std::uint8_t reached = 0;  // 1 once the arrival has been announced
  double radius = 10.0;      // arrival distance, metres
};
