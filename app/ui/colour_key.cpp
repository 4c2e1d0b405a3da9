/*
 * Makes one colour of a picture see-through by clearing the matching pixels in an ARGB copy, so
 * the caller's image stays as it was.
 */
#include "ui/colour_key.h"

QImage TransparentWhere(const QImage& picture, COLORREF mask) {
  const QRgb masked = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask)) & RGB_MASK;
  QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      if ((line[x] & RGB_MASK) == masked) line[x] = 0;
    }
  }
  return argb;
}
