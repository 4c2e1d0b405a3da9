#pragma once
// Drawing one geometry onto a device context through a display
// transformation, with the pen, brush and raster operation the caller
// selected: the symbols select theirs, call one of these and restore the
// context afterwards. A geometry comes as an object (DrawGeometry) or as a
// geometry record held in memory (DrawGeometryBytes); stored records are
// read from a stream by DrawGeometryStream (stream_drawing.h). Label
// placement for the text symbol is here as well.
//
// Device points are the transformation's, truncated toward zero. Each
// function answers 1 when it drew (also an empty body where noted) and 0
// when it did not; a null geometry, record, text, transformation or device
// context draws nothing and answers 0.

#include <gdi/gdi_types.h>

#include <cstdint>

#include "itf_displaytrans.h"
#include "itf_geometry.h"

namespace korvath_map {

// By type: points and multipoints as dots; paths as DrawPath draws them
// solid (0 below 2 vertices); rings as one Polygon of all their vertices
// (0 below 3); polylines path by path (1 even without parts); polygons with
// one ring as that ring (1 in any case) and with more rings each filled and
// outlined on its own, so an inner ring is painted over, not left open (0
// without rings); envelopes as DrawEnvelopeRect; circles and ellipses as
// DrawEllipseRect of their envelope. Any other type: 0.
int32_t DrawGeometry(Gis_ObjPtr<ITF_Geometry> geometry, Gis_ObjPtr<ITF_DisplayTrans> trans, HDC dc);

// The same for a geometry record [u32 type][body] (geometry_stream.cpp)
// starting at `record`, read unaligned. There is no length: the record
// must be whole, as one built in memory is; bytes read from a file or
// database go through DrawGeometryStream, which checks them against what
// the stream holds. Lines drop consecutive vertices on the same device
// point (the first stays). A ring record is stored closed, so its last
// kept point is not passed to Polygon. A polygon of several rings passes
// each ring's first and last vertex and filters those between; a ring of
// fewer than 2 vertices there has no shape and is passed over. Results: 0
// for an unknown type, a polyline without parts and a polygon without
// rings, else 1.
int32_t DrawGeometryBytes(const unsigned char* record, Gis_ObjPtr<ITF_DisplayTrans> trans, HDC dc);

// A dot of about three pixels at the point: Ellipse(x - 1, y - 1, x + 1, y + 1).
void DrawPointDot(const Gis_PointXYZ& point, Gis_ObjPtr<ITF_DisplayTrans> trans, HDC dc);

// The rectangle filled with the brush selected in dc (FillRect), then
// outlined with the pen from its top left corner down, right, up and back.
void DrawEnvelopeRect(const Gis_EnvelopeRect& envelope, Gis_ObjPtr<ITF_DisplayTrans> trans, HDC dc);

// Ellipse over the rectangle.
void DrawEllipseRect(const Gis_EnvelopeRect& envelope, Gis_ObjPtr<ITF_DisplayTrans> trans, HDC dc);

// The device point a label is placed at: a point itself; a multipoint's
// first point; the middle of a path's vertices m and m + 1 (m = n / 2 for
// n > 2, else 0); the centre of a ring's envelope; the anchor of a
// polyline's longest part or of the polygon ring with the largest envelope
// (the first of equals); an envelope's lower left corner. 1, or 0 with
// x and y untouched for circles, ellipses, empty geometries and others.
int32_t LabelAnchor(Gis_ObjPtr<ITF_Geometry> geometry, Gis_ObjPtr<ITF_DisplayTrans> trans,
                    int32_t* x, int32_t* y);

// Draws `text` with its upper left corner at the label anchor, in the font,
// colour and background mode selected in dc, unclipped; `box` (may be
// null) receives the rectangle the text covers. 0 when there is no anchor.
int32_t DrawLabel(Gis_ObjPtr<ITF_Geometry> geometry, const wchar_t* text,
                  Gis_ObjPtr<ITF_DisplayTrans> trans, HDC dc, RECT* box);

}  // namespace korvath_map
