#pragma once
// Free helpers on Gis_EnvelopeRect values. Comparisons include the
// borders and take the fields as given: a rectangle that is not normalised
// is not detected, except by EnvelopeNormalize.

#include <vector>

#include "itf_geometry.h"

namespace korvath_map {

// 1 when a contains b.
int EnvelopeContains(const Gis_EnvelopeRect* a, const Gis_EnvelopeRect* b);
// 1 when a and b overlap or touch.
int EnvelopeIntersects(const Gis_EnvelopeRect* a, const Gis_EnvelopeRect* b);
// 1 when (x, y) lies in r.
int EnvelopeContainsXY(const double* x, const double* y, const Gis_EnvelopeRect* r);
// Swaps left/right and top/bottom where they are inverted.
void EnvelopeNormalize(Gis_EnvelopeRect* r);
// out = the common part of a and b and 1; all zero and 0 when they do not meet.
int EnvelopeIntersection(Gis_EnvelopeRect* out, const Gis_EnvelopeRect* a,
                         const Gis_EnvelopeRect* b);
// When a contains b: appends up to four strips (left, top, bottom, right)
// that cover a minus b without overlapping, and gives 1; otherwise 0.
int EnvelopeDifference(std::vector<Gis_EnvelopeRect>* list, const Gis_EnvelopeRect* a,
                       const Gis_EnvelopeRect* b);

// Grows r to take in (x, y), with the rule every geometry's envelope uses.
inline void EnvelopeExtend(Gis_EnvelopeRect& r, double x, double y) {
  if (x < r.left)
    r.left = x;
  else if (x > r.right)
    r.right = x;
  if (y < r.bottom)
    r.bottom = y;
  else if (y > r.top)
    r.top = y;
}

}  // namespace korvath_map
