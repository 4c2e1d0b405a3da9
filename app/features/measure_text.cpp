/*
 * Scales raw metres and square metres and sets them as labelled texts: the unit picks a factor, a
 * decimal count and a suffix, and both texts pass through RoundedText after scaling.
 */
#include "features/measure_text.h"

#include <cmath>

namespace {

constexpr double kKilometreFrom = 1000.0;
constexpr double kKilometresPerMetre = 0.001;
constexpr double kHectaresPerSquareMetre = 0.0001;
constexpr double kMuPerSquareMetre = 0.0015;

struct Scale {
  double factor;
  int decimals;
  const wchar_t* unit;
};

Scale AreaScale(AreaUnit unit) {
  switch (unit) {
    case AreaUnit::Hectare:
      return {kHectaresPerSquareMetre, 6, L" h㎡"};
    case AreaUnit::Mu:
      return {kMuPerSquareMetre, 5, L" a"};
    case AreaUnit::SquareMetre:
      // Leaves the switch so that the return below also serves a value outside the enum.
      break;
  }
  return {1.0, 2, L" ㎡"};
}

}  // namespace

Geo_string RoundedText(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return Geo_string(std::round(value * scale) / scale, decimals);
}

Geo_string PerimeterText(double metres) {
  // The unrounded value decides: 999.999 m stays in metres and reads 1000.00 m.
  if (metres >= kKilometreFrom)
    return Geo_string(L"周长：") + RoundedText(metres * kKilometresPerMetre, 5) + L" km";
  return Geo_string(L"周长：") + RoundedText(metres, 2) + L" m";
}

Geo_string AreaText(double squareMetres, AreaUnit unit) {
  const Scale scale = AreaScale(unit);
  return Geo_string(L"面积：") + RoundedText(squareMetres * scale.factor, scale.decimals) +
         scale.unit;
}
