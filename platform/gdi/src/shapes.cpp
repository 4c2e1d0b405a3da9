// Lines, polygons, ellipses, rectangles and FillRect.
//
// Boxes: the handheld's Ellipse and Rectangle exclude the right and bottom
// edge. Qt strokes a 1-pixel outline to the right of and below the
// mathematical edge and fills pixels whose centres lie inside, so the box
// handed to Qt is one pixel smaller: the outline lands on l..r-1 and a
// null-pen interior on l..r-2, both as on the handheld.
#include "gdi_object.h"
#include "polygon_stamps.h"

#include <QPoint>
#include <QRectF>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Converted points of one call, kept by the context between calls (one
// thread draws on it at a time) so that a run of shapes neither allocates
// nor looks up a thread's buffer.
const QPoint* ToQPoints(HDC dc, const POINT* points, int count) {
  std::vector<QPoint>& buffer = dc->qpoints;
  buffer.resize(size_t(count));
  for (int i = 0; i < count; ++i) buffer[size_t(i)] = QPoint(points[i].x, points[i].y);
  return buffer.data();
}

// A solid FillRect writes its rows itself. Qt fills large areas with
// stores that bypass the processor's caches, and the blit that reads the
// area next (a layer ANDs the base image into its freshly erased cache)
// then fetches every pixel back from memory: the two took twice as long.
void FillSolid(HDC dc, const RECT& rect, QRgb colour) {
  QImage* image = WritablePixels(dc);
  if (!image) return;
  const int left = std::max<int>(rect.left, 0), right = std::min<int>(rect.right, image->width());
  const int top = std::max<int>(rect.top, 0), bottom = std::min<int>(rect.bottom, image->height());
  if (left >= right || top >= bottom) return;
  // One detach check for the whole rectangle, not one per row: vertex
  // marks are many small fills.
  uchar* bits = image->bits();
  const qsizetype stride = image->bytesPerLine();
  for (int y = top; y < bottom; ++y)
    std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + left, right - left, colour);
}

QRectF ShapeBox(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return QRectF(left, top, right - left - 1, bottom - top - 1);
}

}  // namespace

extern "C" {

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  if (!dc) return FALSE;
  DcLock lock(dc);
  if (previous) *previous = dc->position;
  dc->position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  if (!dc) return FALSE;
  DcLock lock(dc);
  if (ThinSolidPen(dc))
    DrawThinLine(dc, dc->position, POINT{x, y});
  else if (PrepareShape(dc))
    dc->painter.drawLine(dc->position.x, dc->position.y, x, y);
  dc->position = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  if (!dc || !points || count < 2) return FALSE;
  DcLock lock(dc);
  if (ThinSolidPen(dc))
    for (int i = 0; i + 1 < count; ++i) DrawThinLine(dc, points[i], points[i + 1]);
  else if (PrepareShape(dc))
    dc->painter.drawPolyline(ToQPoints(dc, points, count), count);
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  if (!dc || !points || count < 2) return FALSE;
  DcLock lock(dc);
  const bool thin = ThinSolidPen(dc);
  if (!thin && DrawPolygonStamp(dc, points, count)) return TRUE;
  if (!(thin && dc->brush->look.hollow) && PrepareShape(dc)) {
    if (thin) {
      dc->painter.setPen(Qt::NoPen);  // the outline is stepped below
      dc->appliedPen.reset();
    }
    dc->painter.drawPolygon(ToQPoints(dc, points, count), count, Qt::OddEvenFill);
  }
  if (thin)
    for (int i = 0; i < count; ++i) DrawThinLine(dc, points[i], points[(i + 1) % count]);
  return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  if (!dc) return FALSE;
  DcLock lock(dc);
  if (left != right && top != bottom && PrepareShape(dc))
    dc->painter.drawEllipse(ShapeBox(left, top, right, bottom));
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  if (!dc) return FALSE;
  DcLock lock(dc);
  if (left != right && top != bottom && PrepareShape(dc))
    dc->painter.drawRect(ShapeBox(left, top, right, bottom));
  return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  GdiObject* b = LiveObject(brush);
  if (!dc || !rect || !b || b->kind != ObjectKind::Brush) return 0;
  DcLock lock(dc);
  if (rect->right <= rect->left || rect->bottom <= rect->top || b->look.hollow) return 1;
  if (b->look.solid) {
    FillSolid(dc, *rect, ToQRgb(*b->look.solid));
    return 1;
  }
  QPainter* p = OpenPainter(dc);
  if (!p) return 1;
  // FillRect ignores the ROP2 mode: it always copies the brush.
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->fillRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top),
              b->look.ToQBrush());
  dc->appliedRop = 0;
  return 1;
}

}  // extern "C"
