#pragma once
// Clipping of polyline and polygon objects to an envelope, for the line
// symbol that draws a geometry reaching beyond the visible extent. The
// input is never changed; the result is a new geometry.

#include <vector>

#include "itf_polys.h"

namespace korvath_map {

// Polyline or polygon: 1 and a new clipped geometry in `out` (empty when
// nothing is visible). Any other kind: 0 with `out` untouched.
int ClipGeometryToEnvelope(Gis_ObjPtr<ITF_Geometry> geometry, Gis_ObjPtr<ITF_Geometry>& out,
                           const Gis_EnvelopeRect* envelope);

// The visible pieces of a path as new paths (vertex flags 0), appended:
// 1; 0 and nothing appended below 2 vertices.
int ClipPathToEnvelope(Gis_ObjPtr<ITF_Path> path, std::vector<Gis_ObjPtr<ITF_Path>>& pieces,
                       const Gis_EnvelopeRect* envelope);

// A closed ring clipped to one edge, or to all four (left, top, right,
// bottom): a new ring, closed, or empty when nothing of it is inside.
Gis_ObjPtr<ITF_Ring> ClipRingToEdge(Gis_ObjPtr<ITF_Ring> ring, const Gis_EnvelopeRect* envelope,
                                    int edge);
Gis_ObjPtr<ITF_Ring> ClipRingToEnvelope(Gis_ObjPtr<ITF_Ring> ring,
                                        const Gis_EnvelopeRect* envelope);

}  // namespace korvath_map
