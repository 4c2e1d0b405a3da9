// Position texts and the numeric-input check, case by case.

#include <gtest/gtest.h>

#include "geodesy/text_formats.h"

namespace {

// A packed angle and its expected parts: two digits after the point are minutes, the next two
// seconds, the rest their fraction. So 12.345678 is 12°34′56.78″.
struct DmsCase {
  double packed;
  int32_t degrees, minutes;
  double seconds;
};

TEST(SplitDms, GivesWholeDegreesWholeMinutesAndSecondsToThreeDecimals) {
  const DmsCase cases[] = {
      {30.301550, 30, 30, 15.5},  {117.3015, 117, 30, 15.0},    {0.0, 0, 0, 0.0},
      {12.345678, 12, 34, 56.78}, {30.5959999, 30, 59, 59.999},
  };
  for (const DmsCase& c : cases) {
    // -1 can't be a right answer here, so a part that was never written shows up, even for the
    // angle 0.
    int32_t degrees = -1, minutes = -1;
    double seconds = -1;
    SplitDms(c.packed, degrees, minutes, seconds);
    EXPECT_EQ(degrees, c.degrees) << c.packed;
    EXPECT_EQ(minutes, c.minutes) << c.packed;
    // Seconds come from a multiplication by 0.001, which is inexact in binary, so they get a small
    // tolerance.
    EXPECT_NEAR(seconds, c.seconds, 1e-9) << c.packed;
  }
}

struct TextCase {
  double value;
  bool longitude;
  const wchar_t* text;
};

TEST(FormatDms, WritesTheAbsoluteValueWithItsHemisphere) {
  // The letter alone carries the sign, and zero counts as south or west.
  const TextCase cases[] = {
      {30.301550, false, L"30°30′15.500″N"}, {-30.301550, false, L"30°30′15.500″S"},
      {0.0, false, L"0°0′0.000″S"},          {0.0, true, L"0°0′0.000″W"},
      {117.3015, true, L"117°30′15.000″E"},  {-117.3015, true, L"117°30′15.000″W"},
  };
  for (const TextCase& c : cases) {
    // The old content must be replaced, not appended to.
    Geo_string text = L"old";
    FormatDms(text, c.value, c.longitude);
    EXPECT_EQ(text, Geo_string(c.text)) << c.value;
  }
}

TEST(FormatDms, UsesTheDegreeMinuteAndSecondSigns) {
  Geo_string text;
  FormatDms(text, 1.0102, false);
  // Escapes pin the exact code points, which look-alike quotes in the table above could blur.
  // Minutes and seconds are not padded with zeros.
  EXPECT_EQ(text, Geo_string(L"1\u00B01\u20322.000\u2033N"));
}

TEST(FormatDegrees, PrintsTheSignedValueAndTheHemisphere) {
  // Values here are decimal degrees and keep their minus sign beside the letter. The sixth decimal
  // is rounded, so 117.1234567 ends in 457.
  const TextCase cases[] = {
      {-30.5, false, L"-30.500000°S"},      {30.5, false, L"30.500000°N"},
      {0.0, false, L"0.000000°S"},          {0.0, true, L"0.000000°W"},
      {117.1234567, true, L"117.123457°E"}, {-73.25, true, L"-73.250000°W"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(FormatDegrees(c.value, c.longitude), Geo_string(c.text)) << c.value;
  }
}

TEST(IsNumericText, PassesDigitsAndPointsOnly) {
  struct Case {
    const wchar_t* text;
    bool valid;
    bool point;
  };
  // Repeated points pass, so acceptance does not mean the text is one number. The full-width digit
  // is refused because the accepted range is ASCII 0 to 9.
  const Case cases[] = {
      {L"12.5", true, true}, {L"1.2.3", true, true}, {L"-3", false, false}, {L"", true, false},
      {L"42", true, false},  {L"4a.", false, false}, {L"3 ", false, false}, {L"１", false, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected flag, so the call has to set it.
    bool point = !c.point;
    EXPECT_EQ(IsNumericText(c.text, point), c.valid) << Geo_ToUTF8(c.text);
    // For refused text the flag depends on where the scan stopped: "4a." ends at the letter,
    // before its point is seen.
    if (c.valid) {
      EXPECT_EQ(point, c.point) << Geo_ToUTF8(c.text);
    }
  }
}

}  // namespace
