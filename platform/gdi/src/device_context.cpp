// Device contexts: memory contexts over selected bitmaps, the window's
// surface over a caller's image, their drawing state, and the one painter
// each keeps open while it has an image (opening a painter per call costs
// more than most of the shapes the map draws).
#include "gdi/image_objects.h"
#include "gdi/owner_draw.h"
#include "gdi_object.h"

namespace {

// Shared start of both kinds of context: the resolution and the stock pen, brush, font and
// palette, so that PrepareShape finds a pen and brush to read before anything is selected. The
// caller adds what is drawn on: a bitmap or a surface image.
HDC NewContext(int dpiX, int dpiY) {
  auto* dc = new GdiDC;
  dc->dpiX = dpiX;
  dc->dpiY = dpiY;
  dc->pen = StockObject(BLACK_PEN);
  dc->brush = StockObject(WHITE_BRUSH);
  dc->font = StockObject(SYSTEM_FONT);
  dc->palette = StockObject(DEFAULT_PALETTE);
  return dc;
}

// ROP2 codes 1..16 onto Qt's raster operations; R2_NOP never reaches here.
QPainter::CompositionMode CompositionFor(int rop2) {
  switch (rop2) {
    case R2_BLACK:
      return QPainter::RasterOp_ClearDestination;
    case R2_NOTMERGEPEN:
      return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN:
      return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN:
      return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT:
      return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT:
      return QPainter::RasterOp_NotDestination;
    case R2_XORPEN:
      return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN:
      return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN:
      return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN:
      return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN:
      return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT:
      return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN:
      return QPainter::RasterOp_SourceOrDestination;
    case R2_WHITE:
      return QPainter::RasterOp_SetDestination;
    default:
      // R2_COPYPEN lands here: the source simply replaces the destination.
      return QPainter::CompositionMode_Source;
  }
}

// Pens that ToQPen turns into the same QPen.
bool SamePen(const LOGPEN& a, const LOGPEN& b) {
  // Only the fields ToQPen reads count; a difference in lopnWidth.y must not cause a needless
  // setPen.
  return a.lopnStyle == b.lopnStyle && a.lopnWidth.x == b.lopnWidth.x && a.lopnColor == b.lopnColor;
}

}  // namespace

// Widths 0 and 1 get flat caps and mitred joins, wider pens round ones. Of the styles only PS_NULL
// and PS_DASH are told apart; any other draws a solid line.
QPen ToQPen(const LOGPEN& p) {
  if (p.lopnStyle == PS_NULL) return QPen(Qt::NoPen);
  int width = p.lopnWidth.x;
  QPen pen(ToQColor(p.lopnColor), width);
  if (width <= 1) {
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
  } else {
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  }
  if (p.lopnStyle == PS_DASH) pen.setStyle(Qt::DashLine);
  return pen;
}

// Null when the context has no image or Qt refuses to paint on it. The painter stays open between
// calls until ClosePainter.
QPainter* OpenPainter(HDC dc) {
  if (!dc->target) return nullptr;
  if (!dc->painter.isActive()) {
    if (!dc->painter.begin(dc->target)) return nullptr;
    dc->painter.setRenderHint(QPainter::Antialiasing, false);
    // A newly begun painter has Qt's default pen, brush and mode, so what was applied to the last
    // one no longer holds.
    ForgetApplied(dc);
  }
  return &dc->painter;
}

void ClosePainter(HDC dc) {
  if (dc->painter.isActive()) dc->painter.end();
}

void ForgetApplied(HDC dc) {
  dc->appliedPen.reset();
  dc->appliedBrush.reset();
  // 0 is no ROP2 code (they run from 1 to 16), so the next PrepareShape sets the mode again.
  dc->appliedRop = 0;
}

// Brings the painter in line with the context's ROP2, pen and brush; false means there is nothing
// to draw. Each is compared with what was last applied, so ten lines with one pen call setPen
// once. Code that changes these on the painter directly must call ForgetApplied, or the next shape
// is drawn with the wrong settings.
bool PrepareShape(HDC dc) {
  if (dc->rop2 == R2_NOP) return false;
  QPainter* p = OpenPainter(dc);
  if (!p) return false;
  if (dc->appliedRop != dc->rop2) {
    p->setCompositionMode(CompositionFor(dc->rop2));
    dc->appliedRop = dc->rop2;
  }
  const LOGPEN& pen = dc->pen->logPen;
  if (!dc->appliedPen || !SamePen(*dc->appliedPen, pen)) {
    p->setPen(ToQPen(pen));
    dc->appliedPen = pen;
  }
  const BrushLook& brush = dc->brush->look;
  if (!dc->appliedBrush || !(*dc->appliedBrush == brush)) {
    p->setBrush(brush.ToQBrush());
    dc->appliedBrush = brush;
  }
  return true;
}

extern "C" {

HDC CreateCompatibleDC(HDC like) {
  // Only the resolution is taken from the other context, not its colours, modes or selected
  // objects.
  HDC dc = like ? NewContext(like->dpiX, like->dpiY) : NewContext(96, 96);
  dc->bitmap = DefaultBitmap();
  return dc;
}

// The context keeps the pointer, not a copy: the image must outlive it, and its painter too. Other
// formats are refused because the blits handle rows as RGB32 pixels.
HDC CreateSurfaceDC(QImage* image, int dpiX, int dpiY) {
  if (!image || image->isNull() || image->format() != QImage::Format_RGB32) return nullptr;
  HDC dc = NewContext(dpiX > 0 ? dpiX : 96, dpiY > 0 ? dpiY : 96);
  dc->surface = true;
  dc->target = image;
  return dc;
}

void LockSurface(HDC surface) {
  // A null handle or a memory context is passed over, by the same test in UnlockSurface, so that
  // the pair stays balanced.
  if (surface && surface->surface) surface->lock.lock();
}

void UnlockSurface(HDC surface) {
  if (surface && surface->surface) surface->lock.unlock();
}

BOOL DeleteDC(HDC dc) {
  if (!dc) return FALSE;
  {
    // The inner block lets the lock go before the context is deleted.
    DcLock lock(dc);
    ClosePainter(dc);
    for (GdiObject* o : {dc->pen, dc->brush, dc->font, dc->palette, dc->bitmap})
      AdjustSelections(o, -1);
  }
  delete dc;
  return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  if (width < 0 || height < 0) return nullptr;
  // A side of 0 becomes 1, so 0 x 20 gives a 1 x 20 bitmap. QImage leaves new pixels
  // uninitialised, hence the fill.
  QImage image(width ? width : 1, height ? height : 1, QImage::Format_RGB32);
  image.fill(Qt::black);
  return GdiCreateBitmap(image);  // null when too large to allocate
}

int GetDeviceCaps(HDC dc, int index) {
  if (!dc) return 0;
  switch (index) {
    case LOGPIXELSX:
      return dc->dpiX;
    case LOGPIXELSY:
      return dc->dpiY;
    case HORZRES:
      // Without an image the context reports a size of 1 x 1.
      return dc->target ? dc->target->width() : 1;
    case VERTRES:
      return dc->target ? dc->target->height() : 1;
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
  }
  return 0;
}

int SetROP2(HDC dc, int mode) {
  // 0 is no valid mode, so callers can tell a refusal from a previous mode. The painter is left
  // alone here; PrepareShape applies the new mode with the next shape.
  if (!dc || mode < R2_BLACK || mode > R2_WHITE) return 0;
  DcLock lock(dc);
  int previous = dc->rop2;
  dc->rop2 = mode;
  return previous;
}

int GetROP2(HDC dc) { return dc ? dc->rop2 : 0; }

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  if (!dc) return CLR_INVALID;
  DcLock lock(dc);
  COLORREF previous = dc->textColour;
  // The top byte is dropped: 0x02FF0000 is kept as 0x00FF0000, and a stored colour can never be
  // mistaken for CLR_INVALID.
  dc->textColour = colour & 0xFFFFFF;
  return previous;
}

COLORREF GetTextColor(HDC dc) { return dc ? dc->textColour : CLR_INVALID; }

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  if (!dc) return CLR_INVALID;
  DcLock lock(dc);
  COLORREF previous = dc->bkColour;
  dc->bkColour = colour & 0xFFFFFF;
  return previous;
}

COLORREF GetBkColor(HDC dc) { return dc ? dc->bkColour : CLR_INVALID; }

int SetBkMode(HDC dc, int mode) {
  if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  DcLock lock(dc);
  int previous = dc->bkMode;
  dc->bkMode = mode;
  return previous;
}

int GetBkMode(HDC dc) { return dc ? dc->bkMode : 0; }

UINT GetTextAlign(HDC) { return TA_TOP | TA_LEFT; }

}  // extern "C"

HBITMAP GdiCreateBitmap(const QImage& image) {
  if (image.isNull()) return nullptr;
  GdiObject* o = NewObject(ObjectKind::Bitmap);
  // An image already in RGB32 is shared rather than converted; Qt separates the two when either is
  // written to.
  o->image = image.convertToFormat(QImage::Format_RGB32);
  return o;
}

int GetClipBox(HDC dc, RECT* rect) {
  if (!dc || !rect) return 0;
  DcLock lock(dc);
  if (!dc->target) {
    *rect = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  *rect = RECT{0, 0, dc->target->width(), dc->target->height()};
  return SIMPLEREGION;
}
