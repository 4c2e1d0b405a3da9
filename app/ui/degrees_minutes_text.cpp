#include "ui/degrees_minutes_text.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr wchar_t kDegreeSign = 176;
constexpr wchar_t kMinuteSign = 39;

// `value` >= 0. The minutes are rounded to hundredths before the text is
// built, so 59.999 minutes become the next degree rather than "60.00", and
// 9.999 minutes show as "10.00" without a leading zero.
std::wstring DegreesMinutesText(double value, bool latitude, wchar_t hemisphere) {
  std::wstring text(1, hemisphere);
  if (latitude) text += L' ';
  if (latitude && value > 90.0) return text;
  int degrees = int(value);
  long long hundredths = std::llround((value - degrees) * 6000.0);
  if (hundredths >= 6000) {
    ++degrees;
    hundredths -= 6000;
  }
  if (!latitude && degrees < 100) text += L'0';
  if (degrees < 10) text += L'0';
  const double minutes = double(hundredths) / 100.0;
  wchar_t buffer[64];
  std::swprintf(buffer, std::size(buffer), L"%d%lc%ls%.2f%lc", degrees, wint_t(kDegreeSign),
                minutes < 10.0 ? L"0" : L"", minutes, wint_t(kMinuteSign));
  return text + buffer;
}

}  // namespace

std::wstring LatitudeText(double latitude) {
  return DegreesMinutesText(std::fabs(latitude), true, latitude < 0.0 ? L'S' : L'N');
}

std::wstring LongitudeText(double longitude) {
  return DegreesMinutesText(std::fabs(longitude), false, longitude < 0.0 ? L'W' : L'E');
}
