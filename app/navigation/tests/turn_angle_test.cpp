/*
 * Checks FormatTurnAngle against two tables of heading pairs: finite ones with their exact text,
 * and non-finite ones that must give empty text.
 */
#include <gtest/gtest.h>

#include <limits>

#include "navigation/turn_angle.h"

namespace {

TEST(FormatTurnAngleTest, LetterAndWholeDegrees) {
  const struct {
    // For 350 and 10 the difference is 340, above 180, so the turn is L and 360 - 340 = 20
    // degrees.
    double a, b;
    const wchar_t* text;
  } cases[] = {
      {350, 10, L"L20"}, {10, 350, L"R20"},       {90, 90, L"0"},          {180, 0, L"180"},
      {0, 180, L"180"},  {0, 190, L"R170"},       {190, 0, L"L170"},       {100, 30, L"R70"},
      {30, 100, L"L70"}, {45.9, 0.5, L"R45"},     {0.5, 45.9, L"L45"},     {359.5, 0, L"L0"},
      {0, 0.5, L"L0"},   {270.25, 90.5, L"R179"}, {90.5, 270.25, L"L179"},
  };
  for (const auto& c : cases) {
    // Starts non-empty so that appending to the old text, or leaving it, fails the comparison.
    Geo_string text = L"old";
    FormatTurnAngle(c.a, c.b, text);
    EXPECT_EQ(text, c.text) << c.a << " " << c.b;
  }
}

TEST(FormatTurnAngleTest, NoTurnWithoutFiniteHeadings) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Either argument alone must suffice; two equal infinities subtract to NaN, not to 0.
  const double cases[][2] = {{kNaN, 10}, {10, kNaN}, {kInf, 0}, {0, -kInf}, {kInf, kInf}};
  for (const auto& c : cases) {
    Geo_string text = L"old";
    FormatTurnAngle(c[0], c[1], text);
    EXPECT_TRUE(text.empty()) << c[0] << " " << c[1];
  }
}

}  // namespace
