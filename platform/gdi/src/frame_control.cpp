// Frame controls: the parts of standard controls that owner-drawn ones
// borrow. Two kinds are drawn, the scroll-down arrow button of a drop-down
// and the check box; the handheld's other kinds are not used.
#include "gdi/owner_draw.h"

#include <algorithm>

namespace {

void Pixel(HDC dc, int x, int y, COLORREF colour) {
  FillSolidRect(dc, RECT{x, y, x + 1, y + 1}, colour);
}

// A filled triangle pointing down, its widest row on top: n rows of
// 2n - 1, 2n - 3, ... 1 pixels, centred on column cx.
void DownTriangle(HDC dc, int cx, int top, int n, COLORREF colour) {
  for (int i = 0; i < n; ++i) {
    const int half = n - 1 - i;
    FillSolidRect(dc, RECT{cx - half, top + i, cx + half + 1, top + i + 1}, colour);
  }
}

BOOL ScrollDown(HDC dc, RECT r, UINT state) {
  int shift = 0;
  if (state & DFCS_PUSHED) {
    // Pressed: a flat shadow frame, and the arrow sinks by a pixel.
    Draw3dRect(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, GetSysColor(COLOR_BTNSHADOW),
               GetSysColor(COLOR_BTNSHADOW));
    FillSolidRect(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1},
                  GetSysColor(COLOR_BTNFACE));
    r = RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    shift = 1;
  } else {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
  }
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return TRUE;
  const int n = std::max(1, std::min(w, h) / 3);
  const int cx = r.left + w / 2 + shift, top = r.top + (h - n) / 2 + shift;
  if (state & DFCS_INACTIVE) {
    DownTriangle(dc, cx + 1, top + 1, n, GetSysColor(COLOR_BTNHIGHLIGHT));
    DownTriangle(dc, cx, top, n, GetSysColor(COLOR_BTNSHADOW));
  } else {
    DownTriangle(dc, cx, top, n, GetSysColor(COLOR_BTNTEXT));
  }
  return TRUE;
}

// The tick of a checked box, 7 x 7, rows from the top.
constexpr const char* kTick[7] = {"......x", ".....xx", "x...xxx", "xx.xxx.",
                                  "xxxxx..", ".xxx...", "..x...."};

BOOL CheckBox(HDC dc, const RECT& r, UINT state) {
  const int side = std::min(r.right - r.left, r.bottom - r.top);
  if (side <= 0) return TRUE;
  const int left = r.left + (r.right - r.left - side) / 2;
  const int top = r.top + (r.bottom - r.top - side) / 2;
  RECT box{left, top, left + side, top + side};
  DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  const bool grey = state & (DFCS_INACTIVE | DFCS_PUSHED);
  FillSolidRect(dc, box, GetSysColor(grey ? COLOR_BTNFACE : COLOR_WINDOW));
  if (!(state & DFCS_CHECKED)) return TRUE;
  const COLORREF ink = GetSysColor((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
  const int x0 = box.left + (box.right - box.left - 7) / 2;
  const int y0 = box.top + (box.bottom - box.top - 7) / 2;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x)
      if (kTick[y][x] == 'x') Pixel(dc, x0 + x, y0 + y, ink);
  return TRUE;
}

}  // namespace

extern "C" {

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT kind, UINT state) {
  if (!dc || !rect) return FALSE;
  if (kind == DFC_SCROLL && (state & 0xFF) == DFCS_SCROLLDOWN) return ScrollDown(dc, *rect, state);
  if (kind == DFC_BUTTON && (state & 0xFF) == DFCS_BUTTONCHECK) return CheckBox(dc, *rect, state);
  return FALSE;
}

}  // extern "C"
