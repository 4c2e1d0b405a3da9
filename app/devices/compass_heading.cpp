/*
 * Turns two field components into a clockwise heading, quadrant by quadrant, and a heading into
 * direction words with two decimals.
 */
#include "devices/compass_heading.h"

#include <cmath>

std::optional<double> CompassHeading(int a, int b) {
  const double x = a;
  const double y = b;
  const double k = kCompassDegreesPerRadian;
  // North is negative b, east positive a. Each quadrant adds an acute angle to its start: a = -1,
  // b = -1 gives 45 + 270 = 315.
  if (b < 0) return a > 0 ? std::atan(-(x / y)) * k : a == 0 ? 0.0 : std::atan(y / x) * k + 270;
  if (b > 0)
    return a > 0 ? std::atan(y / x) * k + 90 : a == 0 ? 180.0 : std::atan(-(x / y)) * k + 180;
  if (a > 0) return 90.0;
  if (a < 0) return 270.0;
  return std::nullopt;
}

Geo_string CompassHeadingText(double heading) {
  const wchar_t* format = L"西北 %.2lf";
  // The sector is chosen before rounding, so 89.999 reads 东北 90.00.
  if (heading <= 0 || heading >= 360)
    format = L"正北 %.2lf";
  else if (heading < 90)
    format = L"东北 %.2lf";
  else if (heading == 90)
    format = L"正东 %.2lf";
  else if (heading < 180)
    format = L"东南 %.2lf";
  else if (heading == 180)
    format = L"正南 %.2lf";
  else if (heading < 270)
    format = L"西南 %.2lf";
  else if (heading == 270)
    format = L"正西 %.2lf";
  Geo_string text;
  text.format(format, heading);
  return text;
}
