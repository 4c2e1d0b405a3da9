/*
 * Writes the shorter turn from b to a as a side letter and whole degrees, fraction dropped.
 */
#include "turn_angle.h"

#include <cmath>

void FormatTurnAngle(double a, double b, Geo_string& text) {
  const double d = a - b;
  const wchar_t* letter = L"";
  double degrees = std::fabs(d);
  // 350 and 10 differ by 340, giving L20; exactly 0 or 180 gets no letter.
  if (d > 180) {
    letter = L"L";
    degrees = 360 - d;
  } else if (d > 0 && d < 180) {
    letter = L"R";
  } else if (d < 0 && d > -180) {
    letter = L"L";
  } else if (d < -180) {
    letter = L"R";
    degrees = d + 360;
  }
  text = Geo_string(letter) + Geo_string(static_cast<int>(degrees));
}
