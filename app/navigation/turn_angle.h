#pragma once
// The navigation display's turn indication.

#include "geo_string.h"

// For headings a and b in degrees, with d = a - b: "R" and the degrees of
// the turn when d lies in (0, 180) or below -180, "L" and the degrees when
// it lies in (-180, 0) or above 180; the degrees alone for 0 and +-180.
// The degrees are whole, truncated toward zero. Empty when a or b is not
// a finite number.
void FormatTurnAngle(double a, double b, Geo_string& text);
