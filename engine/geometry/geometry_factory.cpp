/*
 * Turns a geometry type code into a newly allocated object of the matching class.
 * GeometryFromStream uses it on the type word it has read, then calls Load on the result to fill
 * in the body.
 */
#include "geometry/geometry_factory.h"

#include "geometry/gis_circle.h"
#include "geometry/gis_ellipse.h"
#include "geometry/gis_envelope.h"
#include "geometry/gis_multipoint.h"
#include "geometry/gis_point.h"
#include "geometry/gis_polygon.h"
#include "geometry/gis_polyline.h"

namespace korvath_map {

ITF_Geometry* NewGeometry(int32_t type) {
  switch (type) {
    case kGeometryPoint:
      return new (std::nothrow) Gis_Point();
    case kGeometryMultiPoint:
      return new (std::nothrow) Gis_MultiPoint();
    case kGeometryPath:
      return new (std::nothrow) Gis_Path();
    case kGeometryRing:
      return new (std::nothrow) Gis_Ring();
    case kGeometryPolyline:
      return new (std::nothrow) Gis_Polyline();
    case kGeometryPolygon:
      return new (std::nothrow) Gis_Polygon();
    case kGeometryEnvelope:
      return new (std::nothrow) Gis_Envelope();
    case kGeometryCircle:
      return new (std::nothrow) Gis_Circle();
    case kGeometryEllipse:
      return new (std::nothrow) Gis_Ellipse();
    // GeometryFromStream indexes its ten-entry size table only after a non-null result, so this
    // null keeps that index in range.
    default:
      return nullptr;
  }
}

}  // namespace korvath_map
