#pragma once
// Cutting lines and areas to a rectangle (in practice the visible extent)
// so that only what can be seen is drawn, and thinning a path read from a
// geometry stream to what a display can show. Point lists here are plain
// value lists; geometry_clip.h does the same for geometry objects.
//
// The envelope is read as left = smallest x, top = largest y, right =
// largest x, bottom = smallest y, and must be normalised. Points on its
// border are inside.

#include <cstdint>
#include <vector>

#include "itf_geometry.h"

namespace korvath_map {

using ClipPointList = std::vector<Gis_PointXYZ>;
using ClipRunList = std::vector<ClipPointList>;

// Outcode and edge bits: outside to the left, right, below, above.
enum ClipEdge : int { kClipLeft = 1, kClipRight = 2, kClipBottom = 4, kClipTop = 8 };

int ClipOutcode(const Gis_PointXYZ& point, const Gis_EnvelopeRect* envelope);

// The edge line's crossing with the segment p1 -> p2 (on different sides
// of it); x and y only, z is left to the caller.
void ClipEdgeCrossing(const Gis_PointXYZ& p1, const Gis_PointXYZ& p2,
                      const Gis_EnvelopeRect* envelope, int edge, double* x, double* y);

// Cohen-Sutherland: 1 with the two points moved onto the visible part (a
// moved point keeps its z), *endMoved 1 when the end was moved; 0 when no
// part is visible.
int ClipSegmentToEnvelope(const Gis_EnvelopeRect* envelope, Gis_PointXYZ* start, Gis_PointXYZ* end,
                          uint8_t* endMoved);

// One Sutherland-Hodgman stage of a closed list against one edge, appended
// to `out`: 1.
int ClipPointsToEdge(const ClipPointList& in, ClipPointList& out, const Gis_EnvelopeRect* envelope,
                     int edge);

// A closed list clipped to the envelope, appended to `out` (passed empty):
// 1, or 0 with `out` empty when nothing remains (left untouched below 3
// input points).
int ClipPolygonToEnvelope(const ClipPointList& in, ClipPointList& out,
                          const Gis_EnvelopeRect* envelope);

// The visible runs of an open list, each from where the line enters (or a
// visible first point) to where it leaves (or the last point), appended
// to `runs`: 1; 0 below 2 points.
int ClipPolylineToEnvelope(const ClipPointList& in, ClipRunList& runs,
                           const Gis_EnvelopeRect* envelope);

// Reads n path vertices (24-byte point, 1-byte flag each) and appends the
// first, the last and those between where the direction from the last
// kept vertex leaves a cone of half-angle atan(tolerance / distance)
// (direction_window.h), or where the line turns back towards it by more
// than the tolerance. Vertices within the tolerance of the last kept one
// start no new piece unless they turn back so. Returns the bytes consumed.
uint32_t ReadPathPointsFiltered(Gis_ObjPtr<ITF_StreamX> stream, uint32_t n, double tolerance,
                                ClipPointList& out);

}  // namespace korvath_map
