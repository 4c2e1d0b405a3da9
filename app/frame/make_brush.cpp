/*
 * Picks the GDI call that makes a brush by the record's style.
 */
#include "frame/make_brush.h"

HBRUSH MakeBrushFromLogBrush(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  switch (brush->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_DIBPATTERNPT:
      // Here lbColor carries the colour-table usage, not a colour, and lbHatch a pointer.
      if (brush->lbColor != DIB_RGB_COLORS) return nullptr;
      return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(brush->lbHatch), DIB_RGB_COLORS);
    default:
      return nullptr;
  }
}
