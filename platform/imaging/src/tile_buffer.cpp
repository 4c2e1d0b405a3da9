#include "imaging/tile_buffer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace imaging {

std::vector<uint8_t> DecodeTileBuffer(const void* data, size_t length, int side, int bitsPerPixel) {
  const QImage::Format format = bitsPerPixel == 8    ? QImage::Format_Grayscale8
                                : bitsPerPixel == 24 ? QImage::Format_BGR888
                                                     : QImage::Format_Invalid;
  if (!data || side <= 0 || format == QImage::Format_Invalid) return {};
  const QByteArray bytes =
      QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(length));
  QBuffer device;
  device.setData(bytes);
  device.open(QIODevice::ReadOnly);
  QImageReader reader(&device);
  // A tile that claims another size is refused before its pixels are
  // allocated.
  if (reader.size() != QSize(side, side)) return {};
  QImage image = reader.read();
  if (image.size() != QSize(side, side)) return {};
  image.convertTo(format);

  const size_t row = static_cast<size_t>(side) * (bitsPerPixel / 8);
  std::vector<uint8_t> rows(row * side);
  for (int y = 0; y < side; ++y) std::memcpy(rows.data() + row * y, image.constScanLine(y), row);
  return rows;
}

}  // namespace imaging
