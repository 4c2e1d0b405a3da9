// BitBlt, StretchBlt, TransparentImage and StretchDIBits: pixel loops on
// the RGB32 images, nearest-neighbour when sizes differ. Rectangles may lie
// partly outside either image; what falls outside is skipped silently.
// Qt has no colour-key blit, and its raster operations do not cover the
// ternary codes, so all blits share the one loop below.
#include "gdi_object.h"

#include <vector>

namespace {

enum class BlitOp { Copy, And, Or, Xor };

BlitOp OpFor(DWORD rop) {
  switch (rop) {
    case SRCAND:
      return BlitOp::And;
    case SRCPAINT:
      return BlitOp::Or;
    case SRCINVERT:
      return BlitOp::Xor;
    default:
      return BlitOp::Copy;  // SRCCOPY, and every code not listed
  }
}

struct Area {
  int x, y, w, h;
};

// Copies src area s onto dst area d. With a key, source pixels of the key
// colour (RGB compared exactly) leave the destination as it was.
void StretchPixels(QImage& dst, Area d, const QImage& srcImage, Area s, BlitOp op,
                   const QRgb* key) {
  // Blitting within one image (scrolling) reads a copy, so the rows already
  // written are not read again.
  QImage scratch;
  if (&srcImage == &dst) scratch = srcImage.copy();
  const QImage& src = scratch.isNull() ? srcImage : scratch;
  const int x0 = std::max(d.x, 0), x1 = std::min<long long>(d.x + (long long)d.w, dst.width());
  const int y0 = std::max(d.y, 0), y1 = std::min<long long>(d.y + (long long)d.h, dst.height());
  if (x0 >= x1 || y0 >= y1) return;
  std::vector<int> column(size_t(x1 - x0));
  for (int x = x0; x < x1; ++x)
    column[size_t(x - x0)] = s.x + int((long long)(x - d.x) * s.w / d.w);
  for (int y = y0; y < y1; ++y) {
    const int sy = s.y + int((long long)(y - d.y) * s.h / d.h);
    if (sy < 0 || sy >= src.height()) continue;
    auto* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
    auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
    for (int x = x0; x < x1; ++x) {
      const int sx = column[size_t(x - x0)];
      if (sx < 0 || sx >= src.width()) continue;
      const QRgb p = in[sx] & 0xFFFFFF;
      if (key && p == *key) continue;
      QRgb& q = out[x];
      switch (op) {
        case BlitOp::Copy:
          q = p;
          break;
        case BlitOp::And:
          q &= p;
          break;
        case BlitOp::Or:
          q |= p;
          break;
        case BlitOp::Xor:
          q ^= p;
          break;
      }
      q |= 0xFF000000;  // RGB32 keeps its alpha byte full
    }
  }
}

BOOL Blit(HDC dst, Area d, HDC src, Area s, BlitOp op, const QRgb* key) {
  if (!dst || !src || d.w <= 0 || d.h <= 0 || s.w <= 0 || s.h <= 0) return FALSE;
  DcLock lock(dst, src);
  QImage* to = WritablePixels(dst);
  QImage* from = src->target;
  if (!to || !from) return TRUE;
  StretchPixels(*to, d, *from, s, op, key);
  return TRUE;
}

}  // namespace

extern "C" {

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return Blit(dst, {x, y, w, h}, src, {sx, sy, w, h}, OpFor(rop), nullptr);
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop) {
  return Blit(dst, {x, y, w, h}, src, {sx, sy, sw, sh}, OpFor(rop), nullptr);
}

BOOL TransparentImage(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                      COLORREF key) {
  const QRgb k = ToQRgb(key) & 0xFFFFFF;
  return Blit(dst, {x, y, w, h}, src, {sx, sy, sw, sh}, BlitOp::Copy, &k);
}

BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                    UINT key) {
  return TransparentImage(dst, x, y, w, h, src, sx, sy, sw, sh, key);
}

int StretchDIBits(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  if (!dc || !info || usage != DIB_RGB_COLORS || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return 0;
  QImage image;
  if (!DecodeDib(info->bmiHeader, info->bmiColors, bits, &image)) return 0;
  // The source rectangle of a bottom-up image counts its rows from the
  // bottom; the decoded image is top-down.
  const int top = info->bmiHeader.biHeight > 0 ? image.height() - sy - sh : sy;
  DcLock lock(dc);
  if (QImage* to = WritablePixels(dc))
    StretchPixels(*to, {x, y, w, h}, image, {sx, top, sw, sh}, OpFor(rop), nullptr);
  return sh;
}

}  // extern "C"
