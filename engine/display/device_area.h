#pragma once
// The rectangles of the screen display's blits, worked out in 64 bits. A
// device frame comes from the transformation (whose record may hold any
// 32-bit values) and an offset from a caller; a blit reaching beyond the
// device reach could not show anything on a bitmap, and its arithmetic
// would overflow 32 bits, so it is not made.

#include <gdi/gdi_types.h>

#include <cstdint>
#include <optional>

namespace korvath_map {

// Far beyond any bitmap, and far enough from the 32-bit limits that the
// drawing layer's own sums stay inside them.
constexpr int64_t kDeviceReach = int64_t{1} << 30;

inline bool WithinReach(int64_t v) { return v >= -kDeviceReach && v <= kDeviceReach; }

// A frame that bitmaps can be made for: positive width and height, every
// edge within reach.
inline bool UsableFrame(const RECT& frame) {
  return frame.right > frame.left && frame.bottom > frame.top && WithinReach(frame.left) &&
         WithinReach(frame.top) && WithinReach(frame.right) && WithinReach(frame.bottom);
}

struct BlitArea {
  int32_t x, y, w, h;
};

// The frame with its left edge moved left by dx and its top edge up by dy,
// right and bottom kept: where a cache composited at (dx, dy) lands, its
// source starting at its own origin. Nothing when the area is empty or
// leaves the reach.
inline std::optional<BlitArea> ShiftedArea(const RECT& frame, int64_t dx, int64_t dy) {
  const int64_t x = int64_t{frame.left} - dx, y = int64_t{frame.top} - dy;
  const int64_t w = int64_t{frame.right} - x, h = int64_t{frame.bottom} - y;
  if (w <= 0 || h <= 0 || !WithinReach(x) || !WithinReach(y) || !WithinReach(w) || !WithinReach(h))
    return std::nullopt;
  return BlitArea{int32_t(x), int32_t(y), int32_t(w), int32_t(h)};
}

}  // namespace korvath_map
