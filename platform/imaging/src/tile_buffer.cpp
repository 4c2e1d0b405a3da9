#include "imaging/tile_buffer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace imaging {

bool DecodeTileBuffer(const void* data, size_t length, int side, int bitsPerPixel, uint8_t* rows,
                      size_t stride) {
  if (!data || !rows || side <= 0 || (bitsPerPixel != 8 && bitsPerPixel != 32)) return false;
  const QByteArray bytes =
      QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(length));
  QBuffer device;
  device.setData(bytes);
  device.open(QIODevice::ReadOnly);
  QImageReader reader(&device);
  // A tile that claims another size is refused before its pixels are
  // allocated.
  if (reader.size() != QSize(side, side)) return false;
  // The rows themselves, as an image: a codec whose picture has this size
  // and format decodes straight into them, with no copy in between.
  const QImage::Format format =
      bitsPerPixel == 8 ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
  QImage image(rows, side, side, static_cast<qsizetype>(stride), format);
  if (!reader.read(&image) || image.size() != QSize(side, side)) return false;
  if (image.constBits() == rows) return true;
  // Decoded into an image of its own depth: converted, then copied in.
  image.convertTo(format);
  const size_t row = static_cast<size_t>(side) * static_cast<size_t>(bitsPerPixel / 8);
  for (int y = 0; y < side; ++y)
    std::memcpy(rows + stride * static_cast<size_t>(y), image.constScanLine(y), row);
  return true;
}

}  // namespace imaging
