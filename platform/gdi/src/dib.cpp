/*
** Device-independent bitmaps (DIBs), as the pattern brushes and
** StretchDIBits receive them. All values little-endian.
**
**   header (BITMAPINFOHEADER, biSize bytes, at least 40):
**     u32 biSize, i32 biWidth, i32 biHeight, u16 biPlanes (1),
**     u16 biBitCount (1, 8, 24 or 32 here), u32 biCompression (0 = BI_RGB),
**     u32 biSizeImage, i32 biXPelsPerMeter, i32 biYPelsPerMeter,
**     u32 biClrUsed, u32 biClrImportant
**   colour table: biClrUsed entries of 4 bytes (blue, green, red, 0) for
**     1- and 8-bit images, 1 << biBitCount entries when biClrUsed is 0;
**     none for 24- and 32-bit images
**   rows: biHeight > 0 stores the bottom row first, biHeight < 0 the top
**     row first; every row is padded to a multiple of 4 bytes.
**     1-bit rows hold 8 pixels a byte, bit 7 leftmost; 8-bit rows one table
**     index a pixel; 24-bit rows blue, green, red a pixel; 32-bit rows
**     blue, green, red and an unused byte a pixel.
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
    case 32:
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

bool DibPixels::Open(const BITMAPINFOHEADER& h, const RGBQUAD* table, const void* bits) {
  const int entries = DibTableEntries(h);
  if (entries < 0 || !bits) return false;
  if (h.biWidth <= 0 || h.biWidth > kMaxDibSide || h.biHeight == 0 || h.biHeight < -kMaxDibSide ||
      h.biHeight > kMaxDibSide)
    return false;
  m_width = h.biWidth;
  m_height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  m_bottomUp = h.biHeight > 0;
  m_bits = h.biBitCount;
  m_stride = ((size_t(m_width) * h.biBitCount + 31) / 32) * 4;
  m_rows = static_cast<const uint8_t*>(bits);
  // A pixel's fourth byte must lie in its row: the last row may end the
  // caller's buffer.
  m_wholeReads = int((m_stride - 1) / 3);
  for (int i = 0; i < (m_bits > 8 ? 0 : 1 << m_bits); ++i)
    m_colours[i] = TableColour(table, entries, i);
  return true;
}

void DibPixels::Read(int y, const int* columns, int first, int n, QRgb* out) const {
  const uint8_t* row = m_rows + m_stride * size_t(m_bottomUp ? m_height - 1 - y : y);
  if (columns)
    ReadRow(
        row, [columns](int i) { return columns[i]; }, n, out);
  else
    ReadRow(
        row, [first](int i) { return first + i; }, n, out);
}

template <class Column>
void DibPixels::ReadRow(const uint8_t* row, Column column, int n, QRgb* out) const {
  switch (m_bits) {
    case 1:
      for (int i = 0; i < n; ++i) {
        const int x = column(i);
        out[i] = m_colours[(row[x / 8] >> (7 - x % 8)) & 1];
      }
      return;
    case 8:
      for (int i = 0; i < n; ++i) out[i] = m_colours[row[column(i)]];
      return;
    case 32:
      // An RGB32 pixel as it lies in memory, its unused byte made opaque.
      for (int i = 0; i < n; ++i) {
        uint32_t bgrx;
        std::memcpy(&bgrx, row + 4 * size_t(column(i)), sizeof bgrx);
        out[i] = 0xFF000000 | bgrx;
      }
      return;
    default:
      // Blue, green, red in memory are an RGB32 pixel's low three bytes:
      // four bytes read at once and masked where they lie in the row.
      for (int i = 0; i < n; ++i) {
        const int x = column(i);
        const uint8_t* p = row + 3 * x;
        if (x < m_wholeReads) {
          uint32_t bgr;
          std::memcpy(&bgr, p, sizeof bgr);
          out[i] = 0xFF000000 | (bgr & 0xFFFFFF);
        } else {
          out[i] = qRgb(p[2], p[1], p[0]);
        }
      }
      return;
  }
}

bool DecodeDib(const BITMAPINFOHEADER& h, const RGBQUAD* table, const void* bits, QImage* out) {
  DibPixels dib;
  if (!dib.Open(h, table, bits)) return false;
  QImage image(dib.width(), dib.height(), QImage::Format_RGB32);
  if (image.isNull()) return false;
  for (int y = 0; y < dib.height(); ++y)
    dib.Read(y, nullptr, 0, dib.width(), reinterpret_cast<QRgb*>(image.scanLine(y)));
  *out = std::move(image);
  return true;
}
