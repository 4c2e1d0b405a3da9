// Lines of a 1-pixel solid pen, stepped here rather than by Qt: Qt leaves
// out the end with the larger coordinate whatever the direction, and draws
// a pixel for a zero-length line, while the handheld always leaves out the
// pixel the line goes to. Stepping: n = the longer of |dx| and |dy|; pixel k
// (0 <= k < n) lies k steps along the longer axis from the start, and the
// shorter axis moves by round(k * d / n), halves away from the start. Each
// pixel is combined with the pen colour by the ROP2 code.
#include "gdi_object.h"

#include <cstdlib>

namespace {

QRgb Combine(int rop, QRgb p, QRgb d) {
  switch (rop) {
    case R2_BLACK:
      return 0;
    case R2_NOTMERGEPEN:
      return ~(p | d);
    case R2_MASKNOTPEN:
      return ~p & d;
    case R2_NOTCOPYPEN:
      return ~p;
    case R2_MASKPENNOT:
      return p & ~d;
    case R2_NOT:
      return ~d;
    case R2_XORPEN:
      return p ^ d;
    case R2_NOTMASKPEN:
      return ~(p & d);
    case R2_MASKPEN:
      return p & d;
    case R2_NOTXORPEN:
      return ~(p ^ d);
    case R2_NOP:
      return d;
    case R2_MERGENOTPEN:
      return ~p | d;
    case R2_MERGEPENNOT:
      return p | ~d;
    case R2_MERGEPEN:
      return p | d;
    case R2_WHITE:
      return 0xFFFFFF;
    default:
      return p;  // R2_COPYPEN
  }
}

// The shorter axis's move at step k, round(k * m / n) with halves away
// from the start, that is floor((2 k m + n) / 2n), carried from one step to
// the next as quotient and remainder: one division for the first step
// walked, none per pixel.
class MinorSteps {
 public:
  MinorSteps(long long first, long long m, long long n) : m_add(2 * m), m_whole(2 * n) {
    // The first step and m may each near 2^32 (ends far off the surface):
    // a numerator past 64 bits is divided in 128.
    long long numerator = 0;
    if (!__builtin_mul_overflow(2 * first, m, &numerator) &&
        !__builtin_add_overflow(numerator, n, &numerator)) {
      m_quotient = numerator / m_whole;
      m_remainder = numerator % m_whole;
    } else {
      const __int128 wide = 2 * (__int128)first * m + n;
      m_quotient = (long long)(wide / m_whole);
      m_remainder = (long long)(wide % m_whole);
    }
  }
  // The move at the current step; then on to the next. m <= n, so one
  // carry at most.
  long long Next() {
    const long long move = m_quotient;
    m_remainder += m_add;
    if (m_remainder >= m_whole) {
      m_remainder -= m_whole;
      ++m_quotient;
    }
    return move;
  }

 private:
  long long m_add;    // 2m
  long long m_whole;  // 2n
  long long m_quotient = 0;
  long long m_remainder = 0;  // below 2n
};

}  // namespace

bool ThinSolidPen(HDC dc) {
  const LOGPEN& p = dc->pen->logPen;
  return p.lopnStyle == PS_SOLID && p.lopnWidth.x <= 1;
}

QImage* WritablePixels(HDC dc) {
  QImage* image = dc->target;
  if (!image) return nullptr;
  // Writing into an image that shares its pixels with a copy detaches it;
  // an open painter would then still point at the old pixels.
  if (!image->isDetached()) ClosePainter(dc);
  return image;
}

void DrawThinLine(HDC dc, POINT from, POINT to) {
  QImage* image = WritablePixels(dc);
  if (!image || dc->rop2 == R2_NOP) return;
  const long long dx = (long long)to.x - from.x, dy = (long long)to.y - from.y;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long n = xMajor ? std::llabs(dx) : std::llabs(dy);
  if (n == 0) return;
  const long long major0 = xMajor ? from.x : from.y, minor0 = xMajor ? from.y : from.x;
  const long long majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const long long minorDelta = xMajor ? dy : dx;
  const long long majorLimit = xMajor ? image->width() : image->height();
  const long long minorLimit = xMajor ? image->height() : image->width();
  // Only the steps whose major coordinate lies on the image are walked.
  long long first = majorStep > 0 ? -major0 : major0 - (majorLimit - 1);
  long long last = majorStep > 0 ? majorLimit - 1 - major0 : major0;
  first = std::max(first, 0LL);
  last = std::min(last, n - 1);
  const QRgb pen = ToQRgb(dc->pen->logPen.lopnColor) & 0xFFFFFF;
  const long long minorSign = minorDelta < 0 ? -1 : 1, minorAbs = std::llabs(minorDelta);
  uchar* bits = image->bits();
  const qsizetype stride = image->bytesPerLine();
  MinorSteps moves(first, minorAbs, n);
  for (long long k = first; k <= last; ++k) {
    const long long major = major0 + k * majorStep;
    const long long minor = minor0 + minorSign * moves.Next();
    if (minor < 0 || minor >= minorLimit) continue;
    const int x = int(xMajor ? major : minor), y = int(xMajor ? minor : major);
    QRgb& pixel = reinterpret_cast<QRgb*>(bits + y * stride)[x];
    pixel = (Combine(dc->rop2, pen, pixel & 0xFFFFFF) & 0xFFFFFF) | 0xFF000000;
  }
}
