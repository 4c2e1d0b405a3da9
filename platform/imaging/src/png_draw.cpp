/*
 * Decodes a PNG from memory and draws it into a context, once the size in its header has been
 * checked against the room it may take.
 */
#include "imaging/png_draw.h"

#include <gdi/gdi.h>
#include <gdi/image_objects.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace imaging {

bool PngDraw(HDC dc, const void* bytes, int32_t count, int x, int y, int w, int h) {
  if (!dc || !bytes || count <= 0) return false;
  QBuffer device;
  // The bytes are wrapped, not copied, so the caller's buffer must stay valid and unchanged until
  // this returns.
  device.setData(QByteArray::fromRawData(static_cast<const char*>(bytes), count));
  device.open(QIODevice::ReadOnly);
  QImageReader reader(&device, "PNG");
  // Read from the header alone, before any pixel costs its memory and time.
  const QSize size = reader.size();
  const int mostWidth = w < 0 ? GetDeviceCaps(dc, HORZRES) : w;
  const int mostHeight = h < 0 ? GetDeviceCaps(dc, VERTRES) : h;
  if (!size.isValid() || size.width() > mostWidth || size.height() > mostHeight) return false;
  const QImage image = reader.read();
  return !image.isNull() && GdiDrawImage(dc, x, y, w, h, image);
}

}  // namespace imaging
