/*
 * Keeps the selected area as rectangles that don't overlap. Both edits build a new list from the
 * old one, cutting the rectangles the envelope meets, and then swap it in; the ids and the mode
 * stay untouched.
 */
#include "layers/kel_selection.h"

#include "geometry/envelope_rect.h"

namespace korvath_map {

namespace {

// The parts of `r` outside `e`, which meets it, appended to `out`.
void KeepOutside(std::vector<Gis_EnvelopeRect>& out, const Gis_EnvelopeRect& r,
                 const Gis_EnvelopeRect& e) {
  Gis_EnvelopeRect common{};
  EnvelopeIntersection(&common, &e, &r);
  EnvelopeDifference(&out, &r, &common);
}

}  // namespace

void KelSelection::Clear() {
  ids.clear();
  rects.clear();
  mode = kNone;
  singleEnvelope = false;
}

void KelSelection::AddRect(const Gis_EnvelopeRect& envelope) {
  std::vector<Gis_EnvelopeRect> kept;
  bool covered = false;
  for (const Gis_EnvelopeRect& r : rects) {
    if (!EnvelopeIntersects(&r, &envelope)) {
      kept.push_back(r);
    } else if (EnvelopeContains(&r, &envelope)) {
      // This test comes first, so a rectangle equal to the envelope stays and nothing is appended.
      kept.push_back(r);
      covered = true;
    } else if (!EnvelopeContains(&envelope, &r)) {
      // Spanning 0 to 10 in x, with an envelope of the same height from 5 to 15, `r` keeps 0 to 5.
      KeepOutside(kept, r, envelope);
    }
  }
  if (!covered) kept.push_back(envelope);
  rects = std::move(kept);
}

void KelSelection::SubtractRect(const Gis_EnvelopeRect& envelope) {
  std::vector<Gis_EnvelopeRect> kept;
  for (const Gis_EnvelopeRect& r : rects) {
    if (!EnvelopeIntersects(&r, &envelope))
      kept.push_back(r);
    else if (!EnvelopeContains(&envelope, &r))
      KeepOutside(kept, r, envelope);
  }
  rects = std::move(kept);
}

}  // namespace korvath_map
