// CCoordTransform's single steps: the formulas on its source or target
// ellipsoid, with angles packed ddd.mmss on both sides.
#include "geodesy/coord_transform.h"

#include "geodesy/gauss_kruger.h"
#include "geodesy/geocentric.h"
#include "geodesy/packed_angle.h"

// The selector picks the ellipsoid and the projection origin together. Without a projection north
// and east are left as they were, so callers must check the result before using them.
int CCoordTransform::GaussForward(int selector, double lat, double lon, double& north,
                                  double& east) const {
  if (m_proj.kind == kProjectionNone) return kGaussNoProjection;
  GaussKrugerForward(Shape(selector), Origin(selector), DmsToRadians(lat), DmsToRadians(lon), north,
                     east);
  return kGaussOk;
}

int CCoordTransform::GaussInverse(int selector, double north, double east, double& lat,
                                  double& lon) const {
  if (m_proj.kind == kProjectionNone) return kGaussNoProjection;
  double B, L;
  // The solution goes into locals first, so lat and lon keep their values when there is none.
  if (!GaussKrugerInverse(Shape(selector), Origin(selector), north, east, B, L))
    return kGaussNoSolution;
  lat = RadiansToDms(B);
  lon = RadiansToDms(L);
  return kGaussOk;
}

void CCoordTransform::GeodeticToGeocentric(int selector, double lat, double lon, double h,
                                           double& x, double& y, double& z) const {
  // Packed angles are not decimal degrees: 30.3000 means 30 degrees 30 minutes, or 30.5 degrees,
  // so they are unpacked before the formulas see them.
  GeocentricFromGeodetic(Shape(selector), DmsToRadians(lat), DmsToRadians(lon), h, x, y, z);
}

bool CCoordTransform::GeocentricToGeodetic(int selector, double x, double y, double z, double& lat,
                                           double& lon, double& h) const {
  double B, L;
  // On failure lat and lon stay unwritten, but h is handed straight to the formula and has no such
  // guard here.
  if (!GeodeticFromGeocentric(Shape(selector), x, y, z, B, L, h)) return false;
  lat = RadiansToDms(B);
  lon = RadiansToDms(L);
  return true;
}
