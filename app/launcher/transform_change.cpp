/*
 * Compares two sets of transformation parameters and picks the question to put to the user, or
 * null when there is nothing to ask. The method is compared first, and values only when both sides
 * use the same one. The texts are string literals, so the caller never frees them.
 */
#include "launcher/transform_change.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "geodesy/coord_transform.h"

namespace {

using Pair = std::pair<double, double>;

// The limit itself does not count as a change: a difference of 2e-11 does, one of 5e-12 does not.
bool AnyDiffers(std::initializer_list<Pair> values) {
  for (const Pair& value : values)
    if (std::fabs(value.first - value.second) > kParamTolerance) return true;
  return false;
}

bool FourDiffer(const CCoordTransform& a, const CCoordTransform& b) {
  const FourParams& p = a.GetFourParams();
  const FourParams& q = b.GetFourParams();
  return AnyDiffers({{p.dx, q.dx},
                     {p.dy, q.dy},
                     {p.b, q.b},
                     {p.a, q.a},
                     {a.GetHeightOffset(), b.GetHeightOffset()}});
}

bool SevenDiffer(const CCoordTransform& a, const CCoordTransform& b) {
  const SevenParams& p = a.GetSevenParams();
  const SevenParams& q = b.GetSevenParams();
  return AnyDiffers({{p.dx, q.dx},
                     {p.dy, q.dy},
                     {p.dz, q.dz},
                     {p.rx, q.rx},
                     {p.ry, q.ry},
                     {p.rz, q.rz},
                     {p.scale, q.scale}});
}

}  // namespace

const wchar_t* TransformChangeQuestion(const CCoordTransform& current,
                                       const CCoordTransform& proposed) {
  int32_t method = 0, newMethod = 0;
  current.GetTransMethod(method);
  proposed.GetTransMethod(newMethod);
  if (method != newMethod) return L"参数类型改变\n是否应用配置！";
  if (method == kMethodFour && FourDiffer(current, proposed))
    return L"四参数配置已经修改\n是否应用？";
  if (method == kMethodSeven && SevenDiffer(current, proposed))
    return L"七参数配置改变\n是否应用配置！";
  // Also reached when both sides share a method other than these two, whatever their values.
  return nullptr;
}
