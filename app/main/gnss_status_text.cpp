#include "main/gnss_status_text.h"

#include <cmath>
#include <cwchar>

namespace {

// Shown when the receiver reports nothing usable, and for values that do
// not fit the band's four characters.
constexpr double kUnknownAccuracy = 99.9;

}  // namespace

std::wstring FormatFixed(double value, int decimals) {
  wchar_t text[64];
  std::swprintf(text, sizeof text / sizeof text[0], L"%.*f", decimals, value);
  return text;
}

std::wstring FormatAccuracy(double metres) {
  // Values from 99.95 up would round to 100.0, which the band has no room
  // for; NaN fails every comparison and lands here too.
  if (!(metres > 0) || !(metres < 99.95)) return FormatFixed(kUnknownAccuracy, 1);
  if (metres >= 9.995) return FormatFixed(metres, 1);
  if (metres >= 0.9995) return FormatFixed(metres, 2);
  return FormatFixed(metres, 3);
}

std::wstring FormatWhole(double value) {
  if (!std::isfinite(value)) return L"0";
  // Adding 0 turns the -0 of a small negative value into 0.
  return FormatFixed(std::trunc(value) + 0.0, 0);
}
