#pragma once
// The mapping between GeometryType codes and OGC WKB type codes.
//
//   engine -> WKB: point 1, multipoint 4, path 2, ring 3, polyline 5,
//                  polygon 6; envelope, circle, ellipse and anything else 0
//   WKB -> engine: 1 point; 2 and 5 polyline; 3 and 6 polygon;
//                  4 multipoint; the same codes with bit 31 set (the
//                  extended-WKB z flag) alike; anything else 0
//
// The reverse is not the inverse: a path written as a LineString comes
// back as a polyline of one part, a ring as a polygon of one ring.

#include <cstdint>

namespace korvath_map {

int32_t GeometryTypeToWkb(int32_t type);
int32_t WkbToGeometryType(int32_t wkbType);

}  // namespace korvath_map
