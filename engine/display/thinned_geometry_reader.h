#pragma once
// Reading a geometry stream record (geometry_stream.h) for drawing: lines
// and rings lose, while they are read, the vertices that would change the
// drawn line by less than 0.9 device pixel at the current view. The simple
// line symbol draws a feature's record through it.

#include "geometry/geometry_stream.h"
#include "itf_displaytrans.h"

namespace korvath_map {

// The tolerance of one path or ring in map units: 0.9 device pixel at the
// view of `trans` (not null); unbounded for a frame without width.
double ThinningTolerance(ITF_DisplayTrans* trans);
// The same from the view's visible extent and device frame, already read.
double ThinningTolerance(const Gis_EnvelopeRect& visible, const RECT& frame);

// Reads one record like GeometryFromStream and answers the same byte count
// (4 + the body, however many vertices the thinning drops; 4 for an
// unknown type; 0 for a null stream, and 0 with the stream and out as they
// were for a record the remaining bytes cannot hold). Points, multipoints,
// envelopes, circles and ellipses read exactly as there. Each path and
// ring keeps its first vertex, its turning vertices and its last vertex;
// the first and the last keep their flags, the others carry 0. Without a
// transformation nothing is read and the answer is 0.
uint32_t GeometryFromStreamThinned(Gis_ObjPtr<ITF_StreamX> stream, Gis_ObjPtr<ITF_Geometry>& out,
                                   Gis_ObjPtr<ITF_DisplayTrans> trans);

}  // namespace korvath_map
