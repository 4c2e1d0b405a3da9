// The point symbols' part of the record, after the symbol head
// (gis_symbol.cpp):
//
//   offset  size   field
//        0     4   COLORREF colour (pen and fill)
//        4     1   u8 flag
//        5     8   f64 size, mm (the circle's diameter; kept by every shape)
//       13     8   f64 angle, degrees counter-clockwise
//       21     8   f64 offset x, mm
//       29     8   f64 offset y, mm (up)
//       37     8   f64 outline width, mm
//       45     1   u8 filled
//       46   ...   the shape's own part (Shape::Write)
//
// The placement is never persisted nor cloned.

#include "display/gis_point_symbol.h"

#include <algorithm>
#include <limits>

namespace korvath_map {

void WritePointStyle(ITF_StreamX* stream, COLORREF colour, uint8_t flag, const PointStyle& style) {
  WriteU32(stream, colour);
  WriteU8(stream, flag);
  WriteF64(stream, style.size);
  WriteF64(stream, style.angle);
  WriteF64(stream, style.offset.x);
  WriteF64(stream, style.offset.y);
  WriteF64(stream, style.outlineWidth);
  WriteU8(stream, style.filled);
}

bool ReadPointStyle(ITF_StreamX* stream, COLORREF& colour, uint8_t& flag, PointStyle& style) {
  uint32_t rgb = 0;
  bool whole = ReadU32(stream, rgb) && ReadU8(stream, flag) && ReadF64(stream, style.size) &&
               ReadF64(stream, style.angle) && ReadF64(stream, style.offset.x) &&
               ReadF64(stream, style.offset.y) && ReadF64(stream, style.outlineWidth) &&
               ReadU8(stream, style.filled);
  colour = rgb;
  return whole;
}

int32_t PointPenWidth(const RenderContext& rc, double placementScale, double outlineMm) {
  const int64_t width = static_cast<int64_t>(TruncToDevice(placementScale)) * rc.Pixels(outlineMm);
  return static_cast<int32_t>(std::clamp<int64_t>(width, 1, std::numeric_limits<int32_t>::max()));
}

PlanePoint TurnAndMove(PlanePoint p, const PointStyle& style, const PointPlacement& placement,
                       double scale) {
  // Most shapes are not turned at all: no call for them.
  const PlanePoint zero{0, 0};
  if (style.angle != 0) RotatePointDegrees(&p, zero, style.angle);
  p = {(p.x + style.offset.x) * scale, (p.y + style.offset.y) * scale};
  if (placement.angle != 0) RotatePointDegrees(&p, zero, placement.angle);
  return {p.x + placement.origin.x, p.y + placement.origin.y};
}

POINT PointPass::Place(int32_t x, int32_t y, const PlanePoint& mm) const {
  return POINT{TruncToDevice(static_cast<double>(x) + rc.Pixels(mm.x)),
               TruncToDevice(static_cast<double>(y) - rc.Pixels(mm.y))};
}

}  // namespace korvath_map
