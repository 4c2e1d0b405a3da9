// Small polygons drawn from stamps: the pixels one shape's outline and
// interior cover, found once and written again wherever the same shape
// comes. A layer zoomed out draws thousands of polygons a few pixels
// across, nearly all of a handful of shapes, and Qt's stroking of a wide
// pen's round joins on sides of one or two pixels costs far more than the
// few pixels it paints.
#pragma once

#include "gdi/gdi_types.h"

// Draws the polygon of the context's pen and brush from its stamp, made
// when the shape comes a second time; false the first time, and for a
// polygon a stamp does not draw exactly, which the caller then draws
// through the painter.
bool DrawPolygonStamp(HDC dc, const POINT* points, int count);
