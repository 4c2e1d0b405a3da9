#pragma once
// The scale test every layer applies before it draws into a cache: the
// scale is that of the display behind the cache, and the range is two
// scale denominators (the S of 1:S).

#include "itf_display.h"

namespace korvath_map {

// Outside when zoomed out beyond the minimum scale or zoomed in beyond the
// maximum; a limit of 0.0001 or less is no limit.
bool OutsideScaleRange(double scale, double minScale, double maxScale);

// The scale of the display behind a cache; 0 when it has none.
double CacheDisplayScale(ITF_DisplayCache* cache);

// The two limits as a layer keeps them for its caller.
struct LayerScaleRange {
  double minScale = 0;
  double maxScale = 0;

  void Get(double* minOut, double* maxOut) const {
    if (minOut) *minOut = minScale;
    if (maxOut) *maxOut = maxScale;
  }
  bool Excludes(double scale) const { return OutsideScaleRange(scale, minScale, maxScale); }
};

}  // namespace korvath_map
