/*
 * Translates type codes between the engine and WKB with two stateless switches, each answering
 * unmatched codes with its zero or none value.
 */
#include "geometry/geometry_type.h"

#include "itf_geometry.h"

namespace korvath_map {

int32_t GeometryTypeToWkb(int32_t type) {
  switch (type) {
    case kGeometryPoint:
      return 1;
    case kGeometryMultiPoint:
      return 4;
    case kGeometryPath:
      return 2;
    case kGeometryRing:
      return 3;
    case kGeometryPolyline:
      return 5;
    case kGeometryPolygon:
      return 6;
    default:
      return 0;
  }
}

int32_t WkbToGeometryType(int32_t wkbType) {
  constexpr uint32_t kZFlag = 0x80000000u;
  uint32_t code = static_cast<uint32_t>(wkbType);
  // Clearing bit 31 lets flagged codes share the plain cases: 0x80000003 becomes 3 and gives a
  // polygon.
  if ((code & kZFlag) != 0) code &= ~kZFlag;
  switch (code) {
    case 1:
      return kGeometryPoint;
    case 2:
    case 5:
      return kGeometryPolyline;
    case 3:
    case 6:
      return kGeometryPolygon;
    case 4:
      return kGeometryMultiPoint;
    default:
      return kGeometryNone;
  }
}

}  // namespace korvath_map
