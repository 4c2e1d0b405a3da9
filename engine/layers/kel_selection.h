#pragma once
// A vector layer's selection: the selected ids and a set of rectangles
// that together cover the selected area without overlapping, with the
// mode that says how they were chosen.

#include <cstdint>
#include <set>
#include <vector>

#include "itf_geometry.h"

namespace korvath_map {

class KelSelection {
 public:
  enum Mode : int32_t { kNone = -1, kByEnvelopes = 0, kByIds = 1 };

  void Clear();
  // Adds the area of `envelope`: parts of rectangles it covers are
  // dropped and it is appended, unless one rectangle holds it already.
  void AddRect(const Gis_EnvelopeRect& envelope);
  // Takes the area of `envelope` out of every rectangle.
  void SubtractRect(const Gis_EnvelopeRect& envelope);

  Mode mode = kNone;
  bool singleEnvelope = false;  // set by SetSelectEnvelope
  std::set<int32_t> ids;
  std::vector<Gis_EnvelopeRect> rects;
};

}  // namespace korvath_map
