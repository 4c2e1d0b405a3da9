#pragma once
// Cohen-Sutherland clipping of a segment between device points to a device
// rectangle. A track seen zoomed in has points hundreds of thousands of
// pixels off screen, whose products overflow 32 bits: coordinates are
// taken in 64 bits and their products in 128, enough for any two points.

#include "gdi/gdi_types.h"

// Moves `from` and `to` onto the part of the segment inside `frame` (its
// edges included) and answers true; false when no part lies inside, the
// points then unchanged.
bool ClipSegment(POINT& from, POINT& to, const RECT& frame);
