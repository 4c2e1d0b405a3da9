#include "imaging/tile_buffer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace imaging {

bool DecodeTileBuffer(const void* data, size_t length, int side, int bitsPerPixel, uint8_t* rows,
                      size_t stride) {
  if (!data || !rows || side <= 0 || (bitsPerPixel != 8 && bitsPerPixel != 24)) return false;
  const QByteArray bytes =
      QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(length));
  QBuffer device;
  device.setData(bytes);
  device.open(QIODevice::ReadOnly);
  QImageReader reader(&device);
  // A tile that claims another size is refused before its pixels are
  // allocated.
  if (reader.size() != QSize(side, side)) return false;
  QImage image = reader.read();
  if (image.size() != QSize(side, side)) return false;
  image.convertTo(bitsPerPixel == 8 ? QImage::Format_Grayscale8 : QImage::Format_BGR888);
  const size_t row = static_cast<size_t>(side) * static_cast<size_t>(bitsPerPixel / 8);
  for (int y = 0; y < side; ++y)
    std::memcpy(rows + stride * static_cast<size_t>(y), image.constScanLine(y), row);
  return true;
}

}  // namespace imaging
