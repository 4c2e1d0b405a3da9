#pragma once
// Drawing geometry records (geometry_stream.cpp) read one after another
// from a stream, without building geometry objects: the line and fill
// symbols draw stored features this way. Lines and rings are thinned to
// about a pixel while they are read and, when they reach beyond the
// visible extent, clipped to it in map coordinates before they are
// converted, so that strong zooming never hands far-away coordinates to
// the device. Points, envelopes, circles and ellipses are drawn as
// geometry_drawing.h draws them, with the pen and brush selected in dc.

#include <gdi/gdi_types.h>

#include <cstdint>

#include "itf_displaytrans.h"
#include "itf_streamx.h"

namespace korvath_map {

// Draws the record at the stream position and answers the bytes it took,
// the type word included: 28 for a point, 36 for an envelope, circle or
// ellipse, 4 + the body for the others (a count of 0 draws nothing), and
// 4 for an unknown type, whose body cannot be passed over. A record the
// stream does not hold whole is not drawn at all: 0, the stream where it
// was. So is everything without a stream, transformation or dc.
uint32_t DrawGeometryStream(Gis_ObjPtr<ITF_StreamX> stream, Gis_ObjPtr<ITF_DisplayTrans> trans,
                            HDC dc);

// Read n path vertices (25 bytes each) at the stream position and draw
// them, thinned: a path as one Polyline, or one per visible run when it
// leaves the visible extent; a ring as one Polygon, clipped to the visible
// extent when it reaches beyond. Answer the bytes read: 25 n, or 0 with
// the stream unmoved when it holds fewer (or n is 0).
uint32_t DrawClippedPath(ITF_StreamX* stream, uint32_t n, ITF_DisplayTrans* trans, HDC dc);
uint32_t DrawClippedRing(ITF_StreamX* stream, uint32_t n, ITF_DisplayTrans* trans, HDC dc);

}  // namespace korvath_map
