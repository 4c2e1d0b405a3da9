#pragma once
// The line drawing of the engine: a path drawn solid or along a dash
// template, and shifted sideways by an offset, both in millimetres on the
// device (scaled by the render context's factor p). The dash pattern runs
// on from segment to segment, so it continues around corners; the walker
// of one segment also serves the point-line symbol, which is told every
// drawn piece instead of drawing it.
//
// These functions draw with the pen the caller selected and read it (its
// width decides how dashes are drawn); what they select to draw wide
// dashes is selected out and deleted before they return.

#include <gdi/gdi_types.h>

#include <cstdint>
#include <functional>

#include "itf_displaytrans.h"
#include "itf_line_template.h"
#include "itf_paths.h"

namespace korvath_map {

// Where the walk stands in the pattern, carried from one segment of a path
// to the next; every path starts at {0, 0}.
struct DashState {
  int32_t index = 0;   // the current interval
  int32_t offset = 0;  // whole template units already walked in it
};

// Told each piece of the walk that lies in a drawn interval, in order along
// the segment: its two ends in device pixels and its length in whole
// template units (what was walked of the interval within this segment).
using DashCallback = std::function<void(const double* from, const double* to, int32_t units)>;

// Draws a path of at least 2 vertices: 1, else 0 with nothing drawn (also
// for a null path, transformation or device context). Without a dash
// template (null, no intervals, or values a template's setters refuse:
// an interval outside 1 to 100, a unit below 0.01 or not finite) the line
// is one Polyline. An offset (null: none) of more than 1e-7 mm shifts the
// line sideways; positive to the left of the direction of travel.
int32_t DrawPath(Gis_ObjPtr<ITF_Path> path, Gis_ObjPtr<ITF_DisplayTrans> trans, HDC dc,
                 Gis_ObjPtr<ITF_LineSimpleTemplate> dashes, const double* offsetMm);

// Walks the pattern along the device segment from -> to at p pixels per
// millimetre, drawing the pieces in drawn intervals (or handing them to
// `callback` when it is set), and leaves `state` where the segment ends.
// A template the setters would refuse, or whose whole pattern is shorter
// than a pixel, makes the segment one drawn piece.
void DrawDashedSegment(HDC dc, double p, Gis_ObjPtr<ITF_LineSimpleTemplate> dashes,
                       DashState& state, const double* from, const double* to,
                       const DashCallback& callback = {});

}  // namespace korvath_map
