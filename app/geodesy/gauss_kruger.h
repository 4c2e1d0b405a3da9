#pragma once

#include "geodesy/ellipsoid_shape.h"
#include "geodesy/projection_param.h"

// What the Gauss-Krueger formulas take from a projection on one ellipsoid,
// computed once so that a conversion derives nothing from the parameters.
// It belongs to the shape it was made from: pass both together.
struct GaussKrugerOrigin {
  GaussKrugerOrigin(const EllipsoidShape& shape, const ProjectionParam& proj);

  double centralMeridian;  // radians
  double originArc;        // meridian arc to the latitude of origin, metres
  double falseNorthing;    // metres
  double falseEasting;     // metres
};

// Latitude B and longitude L in radians to north and east in metres.
void GaussKrugerForward(const EllipsoidShape& shape, const GaussKrugerOrigin& origin, double B,
                        double L, double& north, double& east);
// North and east in metres to latitude and longitude in radians. False,
// outputs untouched, when an input is not finite or the footpoint latitude
// did not settle.
bool GaussKrugerInverse(const EllipsoidShape& shape, const GaussKrugerOrigin& origin, double north,
                        double east, double& lat, double& lon);

// One-off projection on WGS 84 with the given packed central meridian and
// packed lat and lon, origin latitude 0, false northing 0 and false easting
// 500000.
void GaussProjectPoint(double centralMeridian, double lat, double lon, double& north, double& east);
