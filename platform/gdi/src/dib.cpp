/*
** Device-independent bitmaps (DIBs), as the pattern brushes and
** StretchDIBits receive them. All values little-endian.
**
**   header (BITMAPINFOHEADER, biSize bytes, at least 40):
**     u32 biSize, i32 biWidth, i32 biHeight, u16 biPlanes (1),
**     u16 biBitCount (1, 8 or 24 here), u32 biCompression (0 = BI_RGB),
**     u32 biSizeImage, i32 biXPelsPerMeter, i32 biYPelsPerMeter,
**     u32 biClrUsed, u32 biClrImportant
**   colour table: biClrUsed entries of 4 bytes (blue, green, red, 0) for
**     1- and 8-bit images, 1 << biBitCount entries when biClrUsed is 0;
**     none for 24-bit images
**   rows: biHeight > 0 stores the bottom row first, biHeight < 0 the top
**     row first; every row is padded to a multiple of 4 bytes.
**     1-bit rows hold 8 pixels a byte, bit 7 leftmost; 8-bit rows one table
**     index a pixel; 24-bit rows blue, green, red a pixel.
**
** In a packed DIB the table follows the header at offset biSize and the
** rows follow the table.
**
** An index past the table's last entry paints black rather than reading
** beyond the table the caller gave.
*/
#include "gdi_object.h"

#include <cstring>

namespace {

// Larger sides than this are no image the map draws; refusing them keeps
// row arithmetic far from overflow.
constexpr LONG kMaxDibSide = 32767;

QRgb TableColour(const RGBQUAD* table, int entries, int index) {
  if (index >= entries) return qRgb(0, 0, 0);
  RGBQUAD q;
  std::memcpy(&q, table + index, sizeof q);
  return qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

}  // namespace

int DibTableEntries(const BITMAPINFOHEADER& h) {
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB)
    return -1;
  switch (h.biBitCount) {
    case 24:
      return 0;
    case 1:
    case 8: {
      DWORD full = 1u << h.biBitCount;
      if (h.biClrUsed > full) return -1;
      return int(h.biClrUsed ? h.biClrUsed : full);
    }
  }
  return -1;
}

bool DecodeDib(const BITMAPINFOHEADER& h, const RGBQUAD* table, const void* bits, QImage* out) {
  int entries = DibTableEntries(h);
  if (entries < 0 || !bits) return false;
  if (h.biWidth <= 0 || h.biWidth > kMaxDibSide || h.biHeight == 0 || h.biHeight < -kMaxDibSide ||
      h.biHeight > kMaxDibSide)
    return false;
  const int width = h.biWidth;
  const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  const bool bottomUp = h.biHeight > 0;
  const size_t stride = ((size_t(width) * h.biBitCount + 31) / 32) * 4;
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return false;
  // The table's colours looked up once, not once a pixel.
  QRgb colours[256];
  for (int i = 0; i < (h.biBitCount == 24 ? 0 : 1 << h.biBitCount); ++i)
    colours[i] = TableColour(table, entries, i);
  auto* rows = static_cast<const uint8_t*>(bits);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rows + stride * size_t(bottomUp ? height - 1 - y : y);
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    switch (h.biBitCount) {
      case 1:
        for (int x = 0; x < width; ++x) line[x] = colours[(row[x / 8] >> (7 - x % 8)) & 1];
        break;
      case 8:
        for (int x = 0; x < width; ++x) line[x] = colours[row[x]];
        break;
      default:
        // Blue, green, red in memory are an RGB32 pixel's low three bytes:
        // four bytes read at once and masked, save for the last pixel,
        // whose fourth byte may lie past the row.
        for (int x = 0; x < width - 1; ++x) {
          uint32_t bgr;
          std::memcpy(&bgr, row + 3 * x, sizeof bgr);
          line[x] = 0xFF000000 | (bgr & 0xFFFFFF);
        }
        line[width - 1] = qRgb(row[3 * width - 1], row[3 * width - 2], row[3 * width - 3]);
        break;
    }
  }
  *out = std::move(image);
  return true;
}
