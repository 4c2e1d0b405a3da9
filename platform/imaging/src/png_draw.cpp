#include "imaging/png_draw.h"

#include <gdi/image_objects.h>

#include <QByteArray>
#include <QImage>

namespace imaging {

bool PngDraw(HDC dc, const void* bytes, int32_t count, int x, int y, int w, int h) {
  if (!dc || !bytes || count <= 0) return false;
  const QByteArray data = QByteArray::fromRawData(static_cast<const char*>(bytes), count);
  const QImage image = QImage::fromData(data, "PNG");
  return !image.isNull() && GdiDrawImage(dc, x, y, w, h, image);
}

}  // namespace imaging
