#pragma once
// A colour gradient as a bitmap of 32-bit pixels, for backgrounds drawn by
// the program.

#include "gdi/gdi_types.h"

// Direction of the gradient across the bitmap.
enum GradientDirection {
  kGradientRows = 0,          // top to bottom: row y takes one colour
  kGradientDiagonal = 1,      // top-left to bottom-right
  kGradientColumns = 2,       // left to right: column x takes one colour
  kGradientAntiDiagonal = 3,  // top-right to bottom-left
};

// A palette of `steps` colours (at most 256) running linearly from `from`
// to `to`, spread over width x height pixels in `direction`: row y of a
// top-to-bottom gradient takes entry y * steps / height, so the last row
// stops short of `to` unless the height is at most the steps. The caller
// owns the bitmap (DeleteObject); null for an empty size or no steps.
HBITMAP MakeGradientBits(COLORREF from, COLORREF to, int width, int height, int direction,
                         int steps);
