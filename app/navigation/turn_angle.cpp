#include "navigation/turn_angle.h"

#include <cmath>

void FormatTurnAngle(double a, double b, Geo_string& text) {
  // A receiver without a course, or a bearing of no position, has no turn
  // to show; it must not become a whole number.
  if (!std::isfinite(a) || !std::isfinite(b)) {
    text.clear();
    return;
  }
  const double d = a - b;
  const wchar_t* letter = L"";
  double degrees = std::fabs(d);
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
