/*
 * Finds the scale behind a cache and tests scales against two limits.
 */
#include "layers/layer_scale_range.h"

namespace korvath_map {

namespace {
constexpr double kNoLimit = 0.0001;
}

bool OutsideScaleRange(double scale, double minScale, double maxScale) {
  // With limits 50000 and 1000, 60000 and 500 are outside, while 1000 itself is inside. A scale of
  // 0 is outside once maxScale is a limit.
  return (minScale > kNoLimit && scale > minScale) || (maxScale > kNoLimit && scale < maxScale);
}

double CacheDisplayScale(ITF_DisplayCache* cache) {
  Gis_ObjPtr<ITF_Display> display;
  Gis_ObjPtr<ITF_DisplayTrans> trans;
  if (!display.QueryFrom(cache, L"Gis_Display") || !display->GetDisplayTrans(&trans) || !trans)
    return 0;
  double scale = 0;
  trans->GetScale(&scale);
  return scale;
}

}  // namespace korvath_map
