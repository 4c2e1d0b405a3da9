#pragma once
// The short description the new-project page shows beside a coordinate
// system: ellipsoid, projection and transformation, as in "54:Gauss:7" for
// Beijing 1954 on Gauss-Krueger with seven parameters. A WGS 84 system
// needs no transformation and reads "84:None:None" when geographic.

#include "geo_string.h"

// Empty when either text cannot be read whole; an ellipsoid type or a
// projection kind without a short name leaves its part out.
Geo_string CoordSystemDetail(const Geo_string& spatialValue, const Geo_string& refPara);
