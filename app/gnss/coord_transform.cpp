// The transformation chain between WGS 84 and a coordinate system's plane.
// WGS 84 targets need no datum step; other targets go through the seven-
// parameter shift in geocentric space or the four-parameter similarity in
// the source-ellipsoid plane, as the method code says.
#include "coord_transform.h"

#include <cmath>

#include "packed_angle.h"

namespace {
bool AllFinite(double a, double b, double c) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}
}  // namespace

CCoordTransform::CCoordTransform() { ClearSevenSigmas(); }

CCoordTransform::~CCoordTransform() = default;

// Every selector other than kSourceEllipsoid yields the target ellipsoid.
const EllipsoidParam& CCoordTransform::Ellipsoid(int selector) const {
  return selector == kSourceEllipsoid ? m_source : m_target;
}

void CCoordTransform::ClearSevenSigmas() {
  for (double& s : m_sevenSigma) s = 0;
}

void CCoordTransform::SetProjParam(const ProjectionParam& proj) { m_proj = proj; }

void CCoordTransform::GetProjParam(ProjectionParam& proj) const { proj = m_proj; }

void CCoordTransform::SetTargetEllipsoid(const EllipsoidParam& ellipsoid) { m_target = ellipsoid; }

void CCoordTransform::GetTransMethod(int32_t& method) const { method = m_method; }

// Results collect in locals and reach the outputs only at the end, so a false return leaves the
// caller's values untouched. Angles are in degrees outside, but the ellipsoid routines work on
// packed degrees, minutes and seconds.
bool CCoordTransform::GeographicToPlane(double lon, double lat, double h, double& east,
                                        double& north, double& height) const {
  if (!AllFinite(lon, lat, h)) return false;
  const bool projected = m_proj.kind != kProjectionNone;
  const double B = DegreesToDms(lat), L = DegreesToDms(lon);
  // These defaults are the result when no branch changes them, as for a WGS 84 target without
  // projection: longitude and latitude pass through as east and north.
  double e = lon, n = lat, hh = h;

  if (m_target.type == kEllipsoidWgs84) {
    if (projected) GaussForward(kTargetEllipsoid, B, L, n, e);
  } else if (m_method == kMethodFour) {
    // The similarity takes north as x and east as y. Without a projection it works directly on
    // latitude and longitude in degrees.
    double x = lat, y = lon;
    if (projected) GaussForward(kSourceEllipsoid, B, L, x, y);
    PlaneSimilarity(x, y, n, e);
    // The offset is subtracted here and added in PlaneToGeographic: with an offset of 2, height 50
    // becomes 48 and returns as 50.
    hh = h - m_heightOffset;
  } else if (m_method == kMethodSeven) {
    double X, Y, Z, Xs, Ys, Zs, Bt, Lt;
    GeodeticToGeocentric(kSourceEllipsoid, B, L, h, X, Y, Z);
    SevenParamShift(X, Y, Z, Xs, Ys, Zs);
    // The height comes out of the geocentric conversion here, so the height offset plays no part.
    if (!GeocentricToGeodetic(kTargetEllipsoid, Xs, Ys, Zs, Bt, Lt, hh)) return false;
    if (projected) {
      GaussForward(kTargetEllipsoid, Bt, Lt, n, e);
    } else {
      e = DmsToDegrees(Lt);
      n = DmsToDegrees(Bt);
    }
  }

  // Finite input can still overflow on the way, so the results are checked too.
  if (!AllFinite(e, n, hh)) return false;
  east = e;
  north = n;
  height = hh;
  return true;
}

// North comes before east, and the angles returned are packed. Without a projection the plane
// values are already degrees and only need packing.
bool CCoordTransform::PlaneToTargetGeodetic(double north, double east, double& lat,
                                            double& lon) const {
  if (m_proj.kind != kProjectionNone)
    return GaussInverse(kTargetEllipsoid, north, east, lat, lon) == kGaussOk;
  lat = DegreesToDms(north);
  lon = DegreesToDms(east);
  return true;
}

bool CCoordTransform::PlaneToGeographic(double east, double north, double h, double& lon,
                                        double& lat, double& height) const {
  if (!AllFinite(east, north, h)) return false;
  double lo = east, la = north, hh = h;

  if (m_target.type == kEllipsoidWgs84) {
    if (m_proj.kind != kProjectionNone) {
      double B, L;
      if (GaussInverse(kTargetEllipsoid, north, east, B, L) != kGaussOk) return false;
      lo = DmsToDegrees(L);
      la = DmsToDegrees(B);
    }
  } else if (m_method == kMethodSeven) {
    // B and L first hold the position on the target ellipsoid, then are overwritten with the one
    // on the source ellipsoid.
    double B, L, X, Y, Z, Xs, Ys, Zs;
    if (!PlaneToTargetGeodetic(north, east, B, L)) return false;
    GeodeticToGeocentric(kTargetEllipsoid, B, L, h, Xs, Ys, Zs);
    SevenParamShiftInverse(Xs, Ys, Zs, X, Y, Z);
    if (!GeocentricToGeodetic(kSourceEllipsoid, X, Y, Z, B, L, hh)) return false;
    lo = DmsToDegrees(L);
    la = DmsToDegrees(B);
  } else if (m_method == kMethodFour) {
    double x, y;
    // The steps run backwards: the similarity is undone first, because only its result lies in the
    // source ellipsoid's plane that GaussInverse expects.
    PlaneSimilarityInverse(north, east, x, y);
    la = x;
    lo = y;
    if (m_proj.kind != kProjectionNone) {
      double B, L;
      if (GaussInverse(kSourceEllipsoid, x, y, B, L) != kGaussOk) return false;
      lo = DmsToDegrees(L);
      la = DmsToDegrees(B);
    }
    hh = h + m_heightOffset;
  } else {
    double B, L;
    if (!PlaneToTargetGeodetic(north, east, B, L)) return false;
    lo = DmsToDegrees(L);
    la = DmsToDegrees(B);
  }

  if (!AllFinite(lo, la, hh)) return false;
  lon = lo;
  lat = la;
  height = hh;
  return true;
}
