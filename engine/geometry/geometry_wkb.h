#pragma once
// OGC well-known binary for the engine's geometries (the mapping and the
// layouts are described in geometry_wkb.cpp).

#include "itf_geometry.h"

namespace korvath_map {

// Writes little-endian WKB at the stream's position: the bytes written; 0
// without a geometry or stream, or for a kind WKB does not carry here
// (multipoint, envelope, circle, ellipse).
uint32_t GeometryToWkb(Gis_ObjPtr<ITF_Geometry> geometry, Gis_ObjPtr<ITF_StreamX> stream);
// Reads the WKB that starts at position 0 of the stream into a new
// geometry held by *out; the bytes it occupies, and the stream left behind
// them. 0 with out untouched when nothing was decoded (a MultiPoint gives
// an empty multipoint and 0).
uint32_t GeometryFromWkb(Gis_ObjPtr<ITF_StreamX> stream, Gis_ObjPtr<ITF_Geometry>& out);

}  // namespace korvath_map
