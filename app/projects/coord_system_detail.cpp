/*
 * Loads both texts of a coordinate system into a CCoordTransform and joins what it reads back,
 * ellipsoid, projection and method, into one short label.
 */
#include "projects/coord_system_detail.h"

#include "geodesy/coord_transform.h"

namespace {

const wchar_t* EllipsoidPart(int32_t type) {
  switch (type) {
    case kEllipsoidWgs84:
      return L"84:";
    case kEllipsoidBeijing1954:
      return L"54:";
    case kEllipsoidXian1980:
      return L"80:";
    case kEllipsoidCgcs2000:
      return L"2000:";
    default:
      return L"";
  }
}

const wchar_t* ProjectionPart(int32_t kind) {
  switch (kind) {
    case kProjectionNone:
      return L"None:";
    case kProjectionGauss:
      return L"Gauss:";
    default:
      return L"";
  }
}

}  // namespace

Geo_string CoordSystemDetail(const Geo_string& spatialValue, const Geo_string& refPara) {
  CCoordTransform transform;
  if (!transform.SetSpatialReference(spatialValue) || !transform.SetTransPara(refPara)) return {};
  ProjectionParam projection;
  transform.GetProjParam(projection);
  int32_t method = kMethodSeven;
  transform.GetTransMethod(method);
  const int32_t ellipsoid = transform.GetTargetEllipsoid().type;
  // Each part brings its own colon, so an unknown ellipsoid on Gauss with seven parameters gives
  // "Gauss:7" without a stray separator.
  Geo_string detail = EllipsoidPart(ellipsoid);
  detail += ProjectionPart(projection.kind);
  // WGS 84 ends in "None" whatever the method, yet keeps its projection, as in "84:Gauss:None";
  // elsewhere each method but kMethodFour reads as 7.
  if (ellipsoid == kEllipsoidWgs84)
    detail += L"None";
  else
    detail += method == kMethodFour ? L"4" : L"7";
  return detail;
}
