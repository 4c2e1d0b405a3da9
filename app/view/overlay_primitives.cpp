/*
 * Draws crosses, rubber rectangles and vertex squares into a device context. Pens, the hollow
 * brush and the raster operation are held by scope objects, so leaving a block puts the context
 * back.
 */
#include "view/overlay_primitives.h"

#include "frame/make_brush.h"
#include "gdi/select_guard.h"
#include "ui/scoped_gdi.h"
#include "ui/screen_metrics.h"

namespace {

constexpr COLORREF kCrossColour = RGB(255, 0, 0);
constexpr int kRubberCrossHalf = 10;

// The raster operation of one drawing step.
class RopScope {
 public:
  // SetROP2 returns the mode it replaces, which the destructor sets again. Copying is barred
  // because each copy would restore the mode once more.
  RopScope(HDC dc, int rop) : m_dc(dc), m_previous(SetROP2(dc, rop)) {}
  ~RopScope() { SetROP2(m_dc, m_previous); }
  RopScope(const RopScope&) = delete;
  RopScope& operator=(const RopScope&) = delete;

 private:
  HDC m_dc;
  int m_previous;
};

}  // namespace

void DrawCross(HDC dc, COLORREF colour, int rop, int x, int y, int half) {
  ScopedGdiObject pen(dc, CreatePen(PS_SOLID, 1, colour));
  RopScope mode(dc, rop);
  MoveToEx(dc, x - half, y, nullptr);
  // LineTo stops short of its end point: with half 10 at (100, 50) the strokes cover x 90 to 109
  // and y 41 to 58.
  LineTo(dc, x + half, y);
  MoveToEx(dc, x, y - half + 1, nullptr);
  LineTo(dc, x, y + half - 1);
}

void DrawRubberRect(HDC dc, COLORREF colour, int rop, int penWidth, int left, int top, int right,
                    int bottom) {
  {
    ScopedGdiObject pen(dc, CreatePen(PS_SOLID, penWidth, colour));
    // Rectangle fills its inside with the selected brush; the null brush leaves the map there
    // visible.
    SelectGuard hollow(dc, GetStockObject(NULL_BRUSH));
    RopScope mode(dc, rop);
    Rectangle(dc, left, top, right, bottom);
  }
  DrawCross(dc, kCrossColour, rop, (left + right) / 2, (top + bottom) / 2, kRubberCrossHalf);
}

void FillVertexMark(HDC dc, HBRUSH brush, int x, int y) {
  const int half = AssumedScreenHiRes() ? 6 : 3;
  const RECT square{x - half, y - half, x + half, y + half};
  FillRect(dc, &square, brush);
}

void DrawVertexMark(HDC dc, COLORREF colour, int x, int y) {
  const LOGBRUSH solid{BS_SOLID, colour, 0};
  // The brush is owned here and goes to FillRect as an argument, never selected into the context,
  // so it can be deleted right after.
  HBRUSH brush = MakeBrushFromLogBrush(&solid);
  FillVertexMark(dc, brush, x, y);
  DeleteObject(brush);
}
