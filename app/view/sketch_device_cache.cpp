/*
 * Converts sketch vertices to device pixels and reuses the earlier results of each layer.
 * StartPass sets the last pass's entries aside, and Kept moves a layer's entry back when it is
 * asked for, so it has to run before the Kept calls of a refresh.
 */
#include "view/sketch_device_cache.h"

#include <cstring>

#include "view/sketch_runs.h"

using namespace korvath_map;

// Compares the doubles exactly: the slightest change of scale or centre makes the kept pixels
// stale.
bool CSketchDeviceCache::Placement::operator==(const Placement& other) const {
  return pixelsPerUnit == other.pixelsPerUnit && centre[0] == other.centre[0] &&
         centre[1] == other.centre[1] && frame.left == other.frame.left &&
         frame.top == other.frame.top && frame.right == other.frame.right &&
         frame.bottom == other.frame.bottom;
}

void CSketchDeviceCache::StartPass() {
  m_previous = std::move(m_entries);
  // A moved-from map is valid but its content is unspecified, so it is emptied explicitly.
  m_entries.clear();
}

const std::vector<POINT>& CSketchDeviceCache::Kept(const Geo_string& layer,
                                                   const std::vector<SketchVertex>& sketch,
                                                   ITF_DisplayTrans* trans) {
  Entry& entry = m_entries[layer];
  if (const auto found = m_previous.find(layer); found != m_previous.end()) {
    entry = std::move(found->second);
    m_previous.erase(found);
  }
  const Placement placement = PlacementOf(trans);
  if (!(entry.placement == placement) || !Grew(entry.converted, sketch)) {
    entry.placement = placement;
    entry.converted.clear();
    entry.kept.clear();
  }
  // Starts after the vertices already converted: with 100 done and 101 in the sketch, one is
  // converted.
  for (std::size_t i = entry.converted.size(); i < sketch.size(); ++i) {
    const double xy[2] = {sketch[i].x, sketch[i].y};
    POINT device{};
    trans->MapPointToDevice(xy, &device);
    KeepDistinctVertex(entry.kept, device);
  }
  // Skipped vertices are recorded too, so the size of `converted` counts sketch vertices, not kept
  // ones. This must follow the loop, which starts from that size.
  entry.converted.insert(entry.converted.end(), sketch.begin() + entry.converted.size(),
                         sketch.end());
  // Refers to the entry inside the map; use it before the next StartPass or the next call for this
  // layer.
  return entry.kept;
}

CSketchDeviceCache::Placement CSketchDeviceCache::PlacementOf(ITF_DisplayTrans* trans) {
  Placement placement;
  trans->GetPixelsPerUnit(&placement.pixelsPerUnit);
  trans->GetCenter(placement.centre);
  trans->GetDeviceFrame(&placement.frame);
  return placement;
}

// The vertices converted before are still the sketch's first ones.
bool CSketchDeviceCache::Grew(const std::vector<SketchVertex>& converted,
                              const std::vector<SketchVertex>& sketch) {
  return converted.size() <= sketch.size() &&
         (converted.empty() || std::memcmp(converted.data(), sketch.data(),
                                           converted.size() * sizeof(SketchVertex)) == 0);
}
