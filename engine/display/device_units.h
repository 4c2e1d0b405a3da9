#pragma once
// The device side of the view. Map-to-device conversions truncate toward
// zero into 32-bit device coordinates. A map point far outside the view (or
// a factor blown up by a tiny extent) can land beyond the 32-bit range,
// where a plain conversion is undefined; the handheld's processor saturates
// there and turns a NaN into 0, and so does this.

#include <gdi/gdi_types.h>

#include <cstdint>
#include <limits>

namespace korvath_map {

inline int32_t TruncToDevice(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// The middle of a device span, in 32-bit integers truncated toward zero
// (-801..0 gives -400), as every conversion of the view takes it.
inline int32_t DeviceMiddle(int32_t low, int32_t high) {
  return static_cast<int32_t>((static_cast<int64_t>(low) + high) / 2);
}

// The view's map-to-device conversion with its factors at hand: the
// transformation converts through it, and a drawing that converts many
// vertices reads the factors once instead of asking for every coordinate.
struct DeviceMapping {
  double f;            // device pixels per map unit
  double cx, cy;       // the map point at the middle of the frame
  int32_t midX, midY;  // the frame's middle (DeviceMiddle of each side pair)

  static DeviceMapping Of(double f, double cx, double cy, const RECT& frame) {
    return DeviceMapping{f, cx, cy, DeviceMiddle(frame.left, frame.right),
                         DeviceMiddle(frame.top, frame.bottom)};
  }
  int32_t X(double x) const { return TruncToDevice((x * f - f * cx) + midX); }
  int32_t Y(double y) const { return TruncToDevice((cy - y) * f + midY); }
};

}  // namespace korvath_map
