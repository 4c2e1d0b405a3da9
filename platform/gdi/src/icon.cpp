// Icons: a picture with its alpha at its own size, kept for the calls that
// draw it.
#include "gdi/image_objects.h"
#include "gdi/owner_draw.h"
#include "gdi_object.h"

HICON GdiCreateIcon(const QImage& image) {
  if (image.isNull()) return nullptr;
  GdiObject* o = NewObject(ObjectKind::Icon);
  o->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return o;
}

// A stale handle, or one of another kind, gives a null image; the result otherwise shares the
// icon's pixels until either side is written to.
QImage GdiIconImage(HICON icon) {
  GdiObject* o = LiveObject(icon);
  return o && o->kind == ObjectKind::Icon ? o->image : QImage();
}

extern "C" {

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  GdiObject* o = LiveObject(icon);
  if (!dc || !o || o->kind != ObjectKind::Icon) return FALSE;
  DcLock lock(dc);
  QPainter* p = OpenPainter(dc);
  if (!p) return TRUE;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->drawImage(x, y, o->image);
  // Source-over has replaced the mode the last shape's ROP2 code had set; 0 matches no ROP2 code,
  // so the next shape sets its own again.
  dc->appliedRop = 0;
  return TRUE;
}

}  // extern "C"

BOOL GdiDrawImage(HDC dc, int x, int y, int w, int h, const QImage& image) {
  if (!dc || image.isNull()) return FALSE;
  DcLock lock(dc);
  QPainter* p = OpenPainter(dc);
  if (!p) return TRUE;
  // -1 keeps the image's own size on that axis alone: a 16 x 16 image with w = -1 and h = 32 is
  // drawn 16 x 32.
  const int width = w == -1 ? image.width() : w;
  const int height = h == -1 ? image.height() : h;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->setRenderHint(QPainter::SmoothPixmapTransform, false);
  p->drawImage(QRect(x, y, width, height), image);
  dc->appliedRop = 0;
  return TRUE;
}
