// The texts of the attribute dialog's measure boxes: the unit by size or
// by the area combo, and numbers rounded half away from zero.
#include <gtest/gtest.h>

#include "features/measure_text.h"

namespace {

TEST(MeasureText, PerimeterInMetresOrFromOneKilometreInKilometres) {
  const struct {
    double metres;
    const wchar_t* text;
  } cases[] = {
      {2345.6, L"周长：2.34560 km"}, {1000.0, L"周长：1.00000 km"},
      {999.996, L"周长：1000.00 m"},  // rounded after the unit is chosen
      {0.125, L"周长：0.13 m"},       // half away from zero, not to even
      {12.0, L"周长：12.00 m"},
  };
  for (const auto& c : cases) EXPECT_EQ(PerimeterText(c.metres), c.text) << c.metres;
}

TEST(MeasureText, AreaInTheUnitOfTheCombo) {
  const struct {
    double squareMetres;
    AreaUnit unit;
    const wchar_t* text;
  } cases[] = {
      {3.0, AreaUnit::SquareMetre, L"面积：3.00 ㎡"},
      {3.0, AreaUnit::Hectare, L"面积：0.000300 h㎡"},
      {3.0, AreaUnit::Mu, L"面积：0.00450 a"},
      {0.005, AreaUnit::SquareMetre, L"面积：0.01 ㎡"},
      {12345.0, AreaUnit::Hectare, L"面积：1.234500 h㎡"},
  };
  for (const auto& c : cases) EXPECT_EQ(AreaText(c.squareMetres, c.unit), c.text) << c.squareMetres;
}

TEST(MeasureText, RoundingIsHalfAwayFromZeroOnBothSides) {
  EXPECT_EQ(RoundedText(0.125, 2), L"0.13");
  EXPECT_EQ(RoundedText(-0.125, 2), L"-0.13");
  EXPECT_EQ(RoundedText(2.5, 0), L"3");
  EXPECT_EQ(RoundedText(0.124, 2), L"0.12");
}

}  // namespace
