#pragma once

#include "geodesy/ellipsoid_shape.h"

// Geodetic latitude B and longitude L (radians) and ellipsoidal height h to
// earth-centred X, Y, Z in metres, and back.
void GeocentricFromGeodetic(const EllipsoidShape& shape, double B, double L, double h, double& x,
                            double& y, double& z);
// False, outputs untouched, when an input is not finite or the latitude did
// not settle.
bool GeodeticFromGeocentric(const EllipsoidShape& shape, double x, double y, double z, double& lat,
                            double& lon, double& h);
