/*
 * Tests, cuts and subtracts rectangles passed by pointer, keeping nothing between calls. The
 * intersection takes the inner borders only once the overlap test holds, and the difference cuts
 * strips off the outer rectangle only once the containment test holds.
 */
#include "geometry/envelope_rect.h"

#include <algorithm>
#include <utility>

#include "geometry/plane_geometry.h"

namespace korvath_map {

int EnvelopeContains(const Gis_EnvelopeRect* a, const Gis_EnvelopeRect* b) {
  return a->left <= b->left && a->right >= b->right && a->bottom <= b->bottom && a->top >= b->top;
}

int EnvelopeIntersects(const Gis_EnvelopeRect* a, const Gis_EnvelopeRect* b) {
  return !(a->left > b->right || a->right < b->left || a->bottom > b->top || a->top < b->bottom);
}

int EnvelopeContainsXY(const double* x, const double* y, const Gis_EnvelopeRect* r) {
  return r->left <= *x && *x <= r->right && r->bottom <= *y && *y <= r->top;
}

void EnvelopeNormalize(Gis_EnvelopeRect* r) {
  if (r->left > r->right) std::swap(r->left, r->right);
  if (r->bottom > r->top) std::swap(r->top, r->bottom);
}

// out must not be a or b, because it is zeroed before they are read. Rectangles that only touch
// give 1 and a result without width or height.
int EnvelopeIntersection(Gis_EnvelopeRect* out, const Gis_EnvelopeRect* a,
                         const Gis_EnvelopeRect* b) {
  *out = Gis_EnvelopeRect{0, 0, 0, 0};
  if (!EnvelopeIntersects(a, b)) return 0;
  *out = Gis_EnvelopeRect{std::max(a->left, b->left), std::min(a->top, b->top),
                          std::min(a->right, b->right), std::max(a->bottom, b->bottom)};
  return 1;
}

namespace {

bool IsZero(double d) { return -GeometryTolerance <= d && d <= GeometryTolerance; }

}  // namespace

int EnvelopeDifference(std::vector<Gis_EnvelopeRect>* list, const Gis_EnvelopeRect* a,
                       const Gis_EnvelopeRect* b) {
  if (!EnvelopeContains(a, b)) return 0;
  Gis_EnvelopeRect r = *a;
  // Each strip cut off shrinks r, so the next cannot overlap it. With a 0..10 both ways and b x
  // 2..7, y 3..8, the areas are 20, 16, 24 and 15, and b's 25 completes the 100.
  if (!IsZero(r.left - b->left)) {
    list->push_back({r.left, r.top, b->left, r.bottom});
    r.left = b->left;
  }
  if (!IsZero(r.top - b->top)) {
    list->push_back({r.left, r.top, r.right, b->top});
    r.top = b->top;
  }
  if (!IsZero(r.bottom - b->bottom)) {
    list->push_back({r.left, b->bottom, r.right, r.bottom});
    r.bottom = b->bottom;
  }
  if (!IsZero(r.right - b->right)) list->push_back({b->right, r.top, r.right, r.bottom});
  return 1;
}

}  // namespace korvath_map
