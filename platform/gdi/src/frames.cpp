// Edges, 3D rectangles and the focus rectangle around controls.
//
// Corner rule of every ring: the top line runs from the left edge to one
// pixel short of the right edge, the left line from the top to one pixel
// short of the bottom; the right and bottom lines run the full length. So
// the top-right and bottom-left corners take the bottom-right colour, as on
// the handheld.
#include "gdi/owner_draw.h"
#include "gdi_object.h"

namespace {

struct RingColours {
  int topLeft;  // system colour indexes
  int bottomRight;
};

// The outer ring of the edge's two, then the inner; -1 for no ring.
RingColours OuterRing(UINT edge) {
  if (edge & BDR_RAISEDOUTER) return {COLOR_3DLIGHT, COLOR_3DDKSHADOW};
  if (edge & BDR_SUNKENOUTER) return {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
  return {-1, -1};
}

RingColours InnerRing(UINT edge) {
  if (edge & BDR_RAISEDINNER) return {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
  if (edge & BDR_SUNKENINNER) return {COLOR_3DDKSHADOW, COLOR_3DLIGHT};
  return {-1, -1};
}

// One ring on the chosen sides of rect, which then shrinks by one pixel on
// those sides.
void Ring(HDC dc, RECT& r, RingColours colours, UINT sides) {
  if (colours.topLeft < 0) return;
  const COLORREF tl = GetSysColor(colours.topLeft), br = GetSysColor(colours.bottomRight);
  if (sides & BF_TOP) FillSolidRect(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, tl);
  if (sides & BF_LEFT) FillSolidRect(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, tl);
  if (sides & BF_RIGHT) FillSolidRect(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
  if (sides & BF_BOTTOM) FillSolidRect(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
  if (sides & BF_LEFT) ++r.left;
  if (sides & BF_TOP) ++r.top;
  if (sides & BF_RIGHT) --r.right;
  if (sides & BF_BOTTOM) --r.bottom;
}

void Invert(QImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  if ((x + y) % 2 != 0) return;
  auto* pixel = reinterpret_cast<QRgb*>(image.scanLine(y)) + x;
  *pixel ^= 0x00FFFFFF;
}

}  // namespace

extern "C" {

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
  if (!dc || !rect) return FALSE;
  RECT r = *rect;
  Ring(dc, r, OuterRing(edge), flags);
  Ring(dc, r, InnerRing(edge), flags);
  if (flags & BF_MIDDLE) FillSolidRect(dc, r, GetSysColor(COLOR_BTNFACE));
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

void Draw3dRect(HDC dc, int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  if (!dc || cx <= 0 || cy <= 0) return;
  FillSolidRect(dc, RECT{x, y, x + cx - 1, y + 1}, topLeft);
  FillSolidRect(dc, RECT{x, y, x + 1, y + cy - 1}, topLeft);
  FillSolidRect(dc, RECT{x + cx - 1, y, x + cx, y + cy}, bottomRight);
  FillSolidRect(dc, RECT{x, y + cy - 1, x + cx, y + cy}, bottomRight);
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  if (!dc || !rect) return FALSE;
  DcLock lock(dc);
  QImage* image = WritablePixels(dc);
  if (!image || rect->right <= rect->left || rect->bottom <= rect->top) return TRUE;
  const int l = rect->left, t = rect->top, r = rect->right - 1, b = rect->bottom - 1;
  for (int x = l; x <= r; ++x) {
    Invert(*image, x, t);
    if (b != t) Invert(*image, x, b);
  }
  for (int y = t + 1; y < b; ++y) {
    Invert(*image, l, y);
    if (r != l) Invert(*image, r, y);
  }
  return TRUE;
}

}  // extern "C"
