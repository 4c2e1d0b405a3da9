/*
 * Thins device vertices and cuts the polyline through the kept ones into runs inside the frame.
 * Fewer than two kept vertices give no run.
 */
#include "view/sketch_runs.h"

#include <cstdlib>

#include "view/segment_clip.h"

std::vector<POINT> KeepDistinctVertices(const std::vector<POINT>& vertices) {
  std::vector<POINT> kept;
  for (const POINT& vertex : vertices) KeepDistinctVertex(kept, vertex);
  return kept;
}

void KeepDistinctVertex(std::vector<POINT>& kept, const POINT& vertex) {
  // Measures from the last kept vertex, so small steps add up: x at 0, 4 and 8 keeps 0 and 8. A
  // distance of exactly 5 is skipped.
  if (!kept.empty() && std::abs(vertex.x - kept.back().x) <= kSketchSkipPixels &&
      std::abs(vertex.y - kept.back().y) <= kSketchSkipPixels)
    return;
  kept.push_back(vertex);
}

std::vector<SketchRun> ClipSketchRuns(const std::vector<POINT>& kept, const RECT& frame) {
  std::vector<SketchRun> runs;
  bool runOpen = false;  // the last segment reached its end vertex unclipped
  for (size_t i = 1; i < kept.size(); ++i) {
    POINT from = kept[i - 1];
    POINT to = kept[i];
    if (!ClipSegment(from, to, frame)) {
      runOpen = false;
      continue;
    }
    // An open run already ends at this segment's start.
    if (!runOpen) runs.push_back({{from, false}});
    const bool whole = to.x == kept[i].x && to.y == kept[i].y;
    runs.back().push_back({to, whole});
    runOpen = whole;
  }
  return runs;
}
