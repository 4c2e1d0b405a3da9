/*
 * Packs decimal degrees as ddd.mmss, passes latitude first, and returns north in y and east in x.
 */
#include "geodesy/plane_once.h"

#include "geodesy/gauss_kruger.h"
#include "geodesy/packed_angle.h"

PlanePoint ConvertGeoToPlaneOnce(double centralMeridian, double longitude, double latitude) {
  PlanePoint plane;
  GaussProjectPoint(centralMeridian, DegreesToDms(latitude), DegreesToDms(longitude), plane.y,
                    plane.x);
  return plane;
}
