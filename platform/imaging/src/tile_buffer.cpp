#include "imaging/tile_buffer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace imaging {

namespace {

// Opaque colour tiles decode to RGB32, whose blue, green and red are each
// pixel's low three bytes in memory: written straight into the rows,
// without a converted image in between, four pixels as three words.
void CopyRgb32AsBgr(const QImage& image, uint8_t* rows, size_t stride) {
  const int width = image.width();
  for (int y = 0; y < image.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uint8_t* out = rows + stride * static_cast<size_t>(y);
    int x = 0;
    for (; x + 4 <= width; x += 4) {
      const uint32_t words[3] = {(in[x] & 0xFFFFFF) | (in[x + 1] << 24),
                                 ((in[x + 1] >> 8) & 0xFFFF) | (in[x + 2] << 16),
                                 ((in[x + 2] >> 16) & 0xFF) | (in[x + 3] << 8)};
      std::memcpy(out + 3 * x, words, sizeof words);
    }
    for (; x < width; ++x) {
      out[3 * x] = static_cast<uint8_t>(in[x]);
      out[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
      out[3 * x + 2] = static_cast<uint8_t>(in[x] >> 16);
    }
  }
}

}  // namespace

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
  if (bitsPerPixel == 24 && image.format() == QImage::Format_RGB32) {
    CopyRgb32AsBgr(image, rows, stride);
    return true;
  }
  image.convertTo(bitsPerPixel == 8 ? QImage::Format_Grayscale8 : QImage::Format_BGR888);
  const size_t row = static_cast<size_t>(side) * static_cast<size_t>(bitsPerPixel / 8);
  for (int y = 0; y < side; ++y)
    std::memcpy(rows + stride * static_cast<size_t>(y), image.constScanLine(y), row);
  return true;
}

}  // namespace imaging
