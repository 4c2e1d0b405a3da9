#pragma once

// Angles in coordinate-system records, control points and the projection
// formulas are packed sexagesimal doubles ddd.mmss: whole degrees, two digits
// of whole minutes, then seconds with their fraction (117.3015 is
// 117 deg 30' 15"). The sign applies to the whole value.

// Packed ddd.mmss to radians.
double DmsToRadians(double packed);
// Packed ddd.mmss to decimal degrees.
double DmsToDegrees(double packed);
// Decimal degrees to packed ddd.mmss.
double DegreesToDms(double degrees);
// Radians to packed ddd.mmss.
double RadiansToDms(double radians);
