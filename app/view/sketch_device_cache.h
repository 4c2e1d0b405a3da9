#pragma once
// The sketches' vertices in device pixels, reduced to what can be told
// apart (sketch_runs.h), kept from one overlay refresh to the next: a
// sketch grows by a vertex at a time while the map stands still, so only
// the new vertices are converted. A layer's entry starts again when the
// display's scale, centre or frame changed, or the sketch changed other
// than by growing at its end.
//   CSketchDeviceCache cache;
//   cache.StartPass();
//   const std::vector<POINT>& kept = cache.Kept(name, *sketch, trans);

#include <map>
#include <vector>

#include "gdi/gdi_types.h"
#include "geo_string.h"
#include "itf_displaytrans.h"
#include "settings/collect_status.h"

class CSketchDeviceCache {
 public:
  // Entries of layers not asked for since the last pass are dropped.
  void StartPass();
  const std::vector<POINT>& Kept(const Geo_string& layer, const std::vector<SketchVertex>& sketch,
                                 korvath_map::ITF_DisplayTrans* trans);

 private:
  struct Placement {
    double pixelsPerUnit = 0;
    double centre[2] = {0, 0};
    RECT frame{};
    bool operator==(const Placement& other) const;
  };
  struct Entry {
    Placement placement;
    std::vector<SketchVertex> converted;  // the vertices `kept` was made from
    std::vector<POINT> kept;
  };
  static Placement PlacementOf(korvath_map::ITF_DisplayTrans* trans);
  static bool Grew(const std::vector<SketchVertex>& converted,
                   const std::vector<SketchVertex>& sketch);

  std::map<Geo_string, Entry> m_entries;
  std::map<Geo_string, Entry> m_previous;  // the last pass's, until asked for again
};
