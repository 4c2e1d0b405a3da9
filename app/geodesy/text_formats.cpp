#include "geodesy/text_formats.h"

#include <cmath>

namespace {

// Zero and below take the southern and western letters.
wchar_t Hemisphere(double value, bool longitude) {
  if (longitude) return value > 0 ? L'E' : L'W';
  return value > 0 ? L'N' : L'S';
}

}  // namespace

void SplitDms(double packed, int32_t& degrees, int32_t& minutes, double& seconds) {
  // Scaled to whole units before truncating, so that 30.301550 keeps its
  // 15.500 seconds instead of losing the last digit to the binary fraction.
  degrees = static_cast<int32_t>(std::trunc(packed));
  minutes = static_cast<int32_t>(std::trunc((packed * 1000 - degrees * 1000.0) * 0.1));
  seconds = (std::trunc(packed * 10000000) - (degrees * 100.0 + minutes) * 100000) * 0.001;
}

void FormatDms(Geo_string& text, double packed, bool longitude) {
  int32_t degrees = 0, minutes = 0;
  double seconds = 0;
  SplitDms(std::fabs(packed), degrees, minutes, seconds);
  text.format(L"%d\u00B0%d\u2032%.3f\u2033%lc", degrees, minutes, seconds,
              static_cast<wint_t>(Hemisphere(packed, longitude)));
}

Geo_string FormatDegrees(double degrees, bool longitude) {
  Geo_string text;
  text.format(L"%.6f\u00B0%lc", degrees, static_cast<wint_t>(Hemisphere(degrees, longitude)));
  return text;
}

bool IsNumericText(const Geo_string& text, bool& hasDecimalPoint) {
  hasDecimalPoint = false;
  for (const wchar_t c : text) {
    if (c == L'.') {
      hasDecimalPoint = true;
    } else if (c < L'0' || c > L'9') {
      return false;
    }
  }
  return true;
}
