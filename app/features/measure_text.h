#pragma once
// The measure boxes of the feature attribute dialog: a line's length or a
// polygon's perimeter, "周长：" in metres with two decimals and from 1000 m
// on in kilometres with five; a polygon's area, "面积：" in the unit of the
// area combo: square metres, hectares or mu. A number with d decimals is
// the value rounded to d decimals half away from zero (0.125 m reads
// 0.13 m, where printf's rounding of the binary value gives 0.12).

#include "geo_string.h"

enum class AreaUnit { SquareMetre = 0, Hectare = 1, Mu = 2 };

// `value` rounded half away from zero, with exactly `decimals` decimals.
Geo_string RoundedText(double value, int decimals);
Geo_string PerimeterText(double metres);
Geo_string AreaText(double squareMetres, AreaUnit unit);
