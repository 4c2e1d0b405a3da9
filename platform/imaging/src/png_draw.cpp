#include "imaging/png_draw.h"

#include <gdi/image_objects.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace imaging {

bool PngDraw(HDC dc, const void* bytes, int32_t count, int x, int y, int w, int h) {
  if (!dc || !bytes || count <= 0) return false;
  const QByteArray data = QByteArray::fromRawData(static_cast<const char*>(bytes), count);
  const QImage image = QImage::fromData(data, "PNG");
  return !image.isNull() && GdiDrawImage(dc, x, y, w, h, image);
}

bool PngFits(const void* bytes, int32_t count, int w, int h) {
  if (!bytes || count <= 0) return false;
  QBuffer device;
  device.setData(QByteArray::fromRawData(static_cast<const char*>(bytes), count));
  device.open(QIODevice::ReadOnly);
  QImageReader reader(&device, "PNG");
  const QSize size = reader.size();
  return size.isValid() && size.width() <= w && size.height() <= h;
}

}  // namespace imaging
