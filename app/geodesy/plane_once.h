#pragma once
// A one-off plane position for callers without a coordinate system at hand.

struct PlanePoint {
  double x = 0;
  double y = 0;
};
// Decimal degrees (x longitude, y latitude) to Gauss-Krüger plane on WGS 84, false easting
// 500000, over DegreesToDms and GaussProjectPoint: x east, y north. The central meridian is
// packed ddd.mmss, as GaussProjectPoint takes it.
PlanePoint ConvertGeoToPlaneOnce(double centralMeridian, double longitude, double latitude);
