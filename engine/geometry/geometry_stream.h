#pragma once
// The engine's own binary form of a geometry (the record and body layouts
// are described in geometry_stream.cpp): the record writer and reader, and
// the body writers and readers that the geometry classes use for their
// Save and Load slots.

#include <initializer_list>
#include <vector>

#include "geometry/gis_geometry.h"
#include "itf_polys.h"

namespace korvath_map {

// Writes the type word and the body; 4 + the body size, 0 without a
// geometry or stream, 4 for a type other than 1 to 9.
uint32_t GeometryToStream(Gis_ObjPtr<ITF_Geometry> geometry, Gis_ObjPtr<ITF_StreamX> stream);
// Reads one record into a new geometry held by *out: 4 + the body size; 4
// for an unknown type (out cleared). A record the remaining bytes cannot
// hold gives 0 with the stream and out as they were.
uint32_t GeometryFromStream(Gis_ObjPtr<ITF_StreamX> stream, Gis_ObjPtr<ITF_Geometry>& out);

// Fixed bodies of doubles (point, envelope, circle, ellipse). A load cut
// short keeps the values it did not reach and answers the bytes it got.
uint32_t SaveDoublesBody(ITF_StreamX* stream, std::initializer_list<double> values);
uint32_t LoadDoublesBody(ITF_StreamX* stream, std::initializer_list<double*> values);

// Variable bodies. A load replaces `into` only when the whole body was
// there; otherwise it answers 0 and puts the stream back where it was.
uint32_t SavePointsBody(ITF_StreamX* stream, const std::vector<Gis_PointXYZ>& points);
uint32_t LoadPointsBody(ITF_StreamX* stream, std::vector<Gis_PointXYZ>& into);
uint32_t SaveVerticesBody(ITF_StreamX* stream, const std::vector<Gis_Vertex>& vertices);
uint32_t LoadVerticesBody(ITF_StreamX* stream, std::vector<Gis_Vertex>& into);
uint32_t SavePartsBody(ITF_StreamX* stream, const std::vector<Gis_ObjPtr<ITF_Path>>& parts);
uint32_t LoadPartsBody(ITF_StreamX* stream, std::vector<Gis_ObjPtr<ITF_Path>>& into);
uint32_t SaveRingsBody(ITF_StreamX* stream, const std::vector<Gis_ObjPtr<ITF_Ring>>& rings);
uint32_t LoadRingsBody(ITF_StreamX* stream, std::vector<Gis_ObjPtr<ITF_Ring>>& into);

}  // namespace korvath_map
