#pragma once
// What a drawing call reads from the view once, when it starts: the dots
// per inch, the reference scale and the millimetre-to-pixel factor that
// every symbol size (point sizes, pen widths, offsets, dash lengths,
// character sizes) goes through.
//
// Sizes are millimetres on the device. With a reference scale R above 0
// they are nominal at 1:R and grow as the map is zoomed in beyond it (and
// shrink as it is zoomed out), by R / S at the current scale S.

#include <cstdint>

#include "display/device_units.h"
#include "itf_displaytrans.h"

namespace korvath_map {

struct RenderContext {
  int32_t dpiX = 96;
  int32_t dpiY = 96;
  double referenceScale = 0.0;  // R; 0 or below: none
  double zoom = 1.0;            // R / S with a reference scale, else 1
  double pixelsPerMm = 0.0;     // mean of both directions, times zoom

  // Each direction apart, for fonts whose width and height follow the
  // horizontal and the vertical resolution.
  double PixelsPerMmX() const;
  double PixelsPerMmY() const;
  // A size in mm as whole pixels, truncated toward zero and saturated: a
  // NaN or huge size never reaches an undefined conversion.
  int32_t Pixels(double mm) const { return TruncToDevice(mm * pixelsPerMm); }
};

// Reads the factor of `trans` (not null) as the drawing call starts.
RenderContext ReadRenderContext(ITF_DisplayTrans* trans);

}  // namespace korvath_map
