#pragma once
// Small numeric helpers that the drawing functions and the symbols share.

#include "itf_geometry.h"

namespace korvath_map {

// Rounds by the first decimal digit: 2.5 gives 3, 2.45 gives 2. The digit
// of a negative value is never 5 or more, so negative values truncate
// toward zero (-2.7 gives -2); symbols size their pixels with it and rely
// on that.
int32_t RoundHalfUp(double x);

// Squared plane distance over x and y; z is not looked at.
double PointDistanceSquared(const Gis_PointXYZ& a, const Gis_PointXYZ& b);

// Grows e to take in p with four independent tests, so an envelope started
// inverted (left > right) is fixed by the first point on both sides.
void EnvelopeExpandToPoint(Gis_EnvelopeRect* e, const Gis_PointXYZ& p);

// The square a circle is drawn in: centre plus and minus the radius.
Gis_EnvelopeRect CircleEnvelope(const Gis_PointXYZ& centre, double radius);

}  // namespace korvath_map
