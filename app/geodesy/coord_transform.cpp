// The transformation chain between WGS 84 and a coordinate system's plane.
// WGS 84 targets need no datum step; other targets go through the seven-
// parameter shift in geocentric space or the four-parameter similarity in
// the source-ellipsoid plane, as the method code says.
#include "geodesy/coord_transform.h"

#include <cmath>

#include "geo_angles.h"
#include "geo_mercator.h"
#include "geodesy/geocentric.h"
#include "geodesy/packed_angle.h"

namespace {
bool AllFinite(double a, double b, double c) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}
}  // namespace

// EllipsoidShape has no default constructor, so the derived members must be built in the
// initializer list. This relies on the declaration order in the class: parameters first, then
// m_shape, then m_origin, which reads m_shape.
CCoordTransform::CCoordTransform()
    : m_shape{EllipsoidShape(m_source), EllipsoidShape(m_target)},
      m_origin{GaussKrugerOrigin(m_shape[0], m_proj), GaussKrugerOrigin(m_shape[1], m_proj)} {
  ClearSevenSigmas();
  UpdateDerived();
}

CCoordTransform::~CCoordTransform() = default;

// Selector 0 picks the source; every other value picks the target.
const EllipsoidShape& CCoordTransform::Shape(int selector) const {
  return m_shape[selector == kSourceEllipsoid ? 0 : 1];
}

const GaussKrugerOrigin& CCoordTransform::Origin(int selector) const {
  return m_origin[selector == kSourceEllipsoid ? 0 : 1];
}

// The shapes come first because each origin is computed from its shape. The one projection is
// prepared on both ellipsoids: the four-parameter method projects on the source, the other paths
// on the target.
void CCoordTransform::UpdateDerived() {
  m_shape[0] = EllipsoidShape(m_source);
  m_shape[1] = EllipsoidShape(m_target);
  for (int i = 0; i < 2; ++i) m_origin[i] = GaussKrugerOrigin(m_shape[i], m_proj);
}

void CCoordTransform::ClearSevenSigmas() {
  for (double& s : m_sevenSigma) s = 0;
}

void CCoordTransform::SetProjParam(const ProjectionParam& proj) {
  m_proj = proj;
  UpdateDerived();
}

void CCoordTransform::GetProjParam(ProjectionParam& proj) const { proj = m_proj; }

void CCoordTransform::SetTargetEllipsoid(const EllipsoidParam& ellipsoid) {
  m_target = ellipsoid;
  UpdateDerived();
}

void CCoordTransform::GetTransMethod(int32_t& method) const { method = m_method; }

bool CCoordTransform::GeographicToPlane(double lon, double lat, double h, double& east,
                                        double& north, double& height) const {
  if (!AllFinite(lon, lat, h)) return false;
  const bool projected = m_proj.kind != kProjectionNone;
  // The member steps take packed ddd.mmss angles, so 30.5 degrees goes in as 30.30.
  const double B = DegreesToDms(lat), L = DegreesToDms(lon);
  // Results gather in locals that start as the unchanged input, which is already the answer for a
  // WGS 84 target without projection.
  double e = lon, n = lat, hh = h;

  if (m_target.type == kEllipsoidWgs84) {
    if (projected) GaussForward(kTargetEllipsoid, B, L, n, e);
  } else if (m_method == kMethodFour) {
    // x is north and y is east. Without a projection the similarity works directly on decimal
    // degrees.
    double x = lat, y = lon;
    if (projected) GaussForward(kSourceEllipsoid, B, L, x, y);
    PlaneSimilarity(x, y, n, e);
    // With an offset of 10, a height of 50 becomes 40; PlaneToGeographic adds the 10 back.
    hh = h - m_heightOffset;
  } else if (m_method == kMethodSeven) {
    double X, Y, Z, Xs, Ys, Zs, Bt, Lt;
    GeodeticToGeocentric(kSourceEllipsoid, B, L, h, X, Y, Z);
    SevenParamShift(X, Y, Z, Xs, Ys, Zs);
    // Bt and Lt come back in radians, so the projection below calls GaussKrugerForward directly
    // instead of the packed-angle GaussForward. The height is now the one above the target
    // ellipsoid.
    if (!GeodeticFromGeocentric(Shape(kTargetEllipsoid), Xs, Ys, Zs, Bt, Lt, hh)) return false;
    if (projected) {
      GaussKrugerForward(Shape(kTargetEllipsoid), Origin(kTargetEllipsoid), Bt, Lt, n, e);
    } else {
      e = Lt * kRadToDeg;
      n = Bt * kRadToDeg;
    }
  }

  // Outputs are written only after this check, so a failure leaves them untouched and a caller may
  // pass the same variable as input and output.
  if (!AllFinite(e, n, hh)) return false;
  east = e;
  north = n;
  height = hh;
  return true;
}

bool CCoordTransform::PlaneToTargetRadians(double north, double east, double& B, double& L) const {
  if (m_proj.kind != kProjectionNone)
    return GaussKrugerInverse(Shape(kTargetEllipsoid), Origin(kTargetEllipsoid), north, east, B, L);
  // Without a projection the plane holds decimal degrees; they pass through
  // the packed form as every stored angle does.
  B = DmsToRadians(DegreesToDms(north));
  L = DmsToRadians(DegreesToDms(east));
  return true;
}

bool CCoordTransform::MercatorToPlane(double& x, double& y, double& h) const {
  double lon = 0, lat = 0;
  MercatorToLonLat(x, y, lon, lat);
  // x, y and h serve as outputs here, and h is also the input; this works because h is passed in
  // by value and the outputs are assigned last.
  return GeographicToPlane(lon, lat, h, x, y, h);
}

bool CCoordTransform::PlaneToGeographic(double east, double north, double h, double& lon,
                                        double& lat, double& height) const {
  if (!AllFinite(east, north, h)) return false;
  double lo = east, la = north, hh = h;
  double B, L;

  if (m_target.type == kEllipsoidWgs84) {
    if (m_proj.kind != kProjectionNone) {
      if (!GaussKrugerInverse(Shape(kTargetEllipsoid), Origin(kTargetEllipsoid), north, east, B, L))
        return false;
      lo = L * kRadToDeg;
      la = B * kRadToDeg;
    }
  } else if (m_method == kMethodSeven) {
    double X, Y, Z, Xs, Ys, Zs;
    if (!PlaneToTargetRadians(north, east, B, L)) return false;
    // Undoes the forward chain in reverse order: target latitude and longitude, target geocentric,
    // source geocentric, source latitude and longitude. B and L hold target angles up to here and
    // source angles after the last step.
    GeocentricFromGeodetic(Shape(kTargetEllipsoid), B, L, h, Xs, Ys, Zs);
    SevenParamShiftInverse(Xs, Ys, Zs, X, Y, Z);
    if (!GeodeticFromGeocentric(Shape(kSourceEllipsoid), X, Y, Z, B, L, hh)) return false;
    lo = L * kRadToDeg;
    la = B * kRadToDeg;
  } else if (m_method == kMethodFour) {
    double x, y;
    // The similarity was applied last going forward, so it is undone first; only then are x and y
    // coordinates on the source ellipsoid's plane that can be unprojected.
    PlaneSimilarityInverse(north, east, x, y);
    la = x;
    lo = y;
    if (m_proj.kind != kProjectionNone) {
      if (!GaussKrugerInverse(Shape(kSourceEllipsoid), Origin(kSourceEllipsoid), x, y, B, L))
        return false;
      lo = L * kRadToDeg;
      la = B * kRadToDeg;
    }
    hh = h + m_heightOffset;
  } else {
    // SetTransMethod accepts any code; one that is neither method gets no datum step here, only
    // the unprojection on the target, and keeps its height.
    if (!PlaneToTargetRadians(north, east, B, L)) return false;
    lo = L * kRadToDeg;
    la = B * kRadToDeg;
  }

  if (!AllFinite(lo, la, hh)) return false;
  lon = lo;
  lat = la;
  height = hh;
  return true;
}
