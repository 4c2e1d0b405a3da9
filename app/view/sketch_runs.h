#pragma once
// A collection sketch on screen: its vertices in device pixels reduced to
// what can be told apart and cut to the display's frame. Vertices within
// 5 pixels of the last kept one on both axes are one on screen; the kept
// ones are clipped segment by segment into visible runs, each drawn as one
// polyline. A run's points that are true vertices carry a vertex marker;
// the points where a run meets the frame's edge do not.

#include <vector>

#include "gdi/gdi_types.h"

struct SketchRunPoint {
  POINT at{};
  bool marked = false;  // a true vertex after the run's first point
};
using SketchRun = std::vector<SketchRunPoint>;

// Vertices closer than this on both axes to the last kept one are skipped.
inline constexpr int kSketchSkipPixels = 5;

std::vector<POINT> KeepDistinctVertices(const std::vector<POINT>& vertices);
// Appends `vertex` to `kept` unless it repeats the last kept one.
void KeepDistinctVertex(std::vector<POINT>& kept, const POINT& vertex);
std::vector<SketchRun> ClipSketchRuns(const std::vector<POINT>& kept, const RECT& frame);
