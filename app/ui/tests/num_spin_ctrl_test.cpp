// The number spin: its whole-number range and position, the buddy's text
// for each format, and the steps at the ends of the range.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "ui/num_spin_ctrl.h"

namespace {

// Drives a spin control and the line edit that serves as its buddy, side by side in a shown window
// that owns both. A value goes in through SetPos or as text typed into the buddy, and comes back
// as the buddy's text, as the value GetPos reads from it, or as a whole-number position counted in
// steps from the minimum. Range and Click are the fixture's shortcuts for reading the upper bound
// and pressing one of the two halves. The window is declared first because the initialisers of the
// other two members take its address.
struct SpinFixture {
  QWidget window;
  QLineEdit* buddy = new QLineEdit(&window);
  CNumSpinCtrl* spin = new CNumSpinCtrl(&window);
  SpinFixture() {
    buddy->setGeometry(10, 10, 100, 24);
    spin->setGeometry(110, 10, 16, 24);
    spin->SetBuddy(buddy);
    window.resize(240, 320);
    window.show();
  }
  int Range() const {
    // No test expects -1 as a bound, so a GetRange32 that left the variables alone would fail the
    // checks.
    int lower = -1, upper = -1;
    spin->GetRange32(lower, upper);
    EXPECT_EQ(lower, 0);
    return upper;
  }
  void Click(int delta) {
    // Just the sign of delta counts: in the 24 pixel high control a positive one clicks at y 6, in
    // the upper half, and a negative one at y 18.
    const QPoint at(spin->width() / 2, delta > 0 ? spin->height() / 4 : spin->height() * 3 / 4);
    QTest::mouseClick(spin, Qt::LeftButton, {}, at);
  }
};

TEST(NumSpin, TheWholeNumberRangeCountsTheStepsUpTo32767) {
  SpinFixture f;
  EXPECT_EQ(f.Range(), 100);  // the stored defaults, applied on creation
  // The range is the distance divided by the step, cut to a whole number: 1 / 0.3 = 3.33 gives 3,
  // and 10 down to 0 counts as 10. 1000000 / 0.01 would be 100000000 steps and is held at 32767.
  const struct {
    double minimum, maximum, delta;
    int range;
  } cases[] = {
      {0, 1000000, 0.01, 32767}, {0, 10, 1, 10}, {10, 0, 1, 10}, {0, 1, 0.3, 3}, {-5, 5, 0.5, 20},
  };
  for (const auto& c : cases) {
    f.spin->SetRangeAndDelta(c.minimum, c.maximum, c.delta);
    EXPECT_EQ(f.Range(), c.range) << c.minimum << ".." << c.maximum << " by " << c.delta;
  }
}

TEST(NumSpin, AZeroStepIsStoredAndChangesNothingElse) {
  SpinFixture f;
  f.spin->SetRangeAndDelta(0, 10, 1);
  f.spin->SetPos(7);
  ASSERT_EQ(f.spin->GetPos32(), 7);
  f.spin->SetRangeAndDelta(3, 3, 0);
  // The start values differ from the expected 3, 3 and 0, so the checks show that the call wrote
  // them.
  double minimum = 0, maximum = 0, delta = 1;
  f.spin->GetRangeAndDelta(minimum, maximum, delta);
  EXPECT_EQ(minimum, 3);
  EXPECT_EQ(maximum, 3);
  EXPECT_EQ(delta, 0);
  EXPECT_EQ(f.Range(), 10);
  // With the minimum equal to the maximum the position stays where it was.
  f.spin->SetPos(9);
  EXPECT_EQ(f.buddy->text(), "9");
  EXPECT_EQ(f.spin->GetPos32(), 7);
}

TEST(NumSpin, ThePositionFollowsTheValue) {
  // The position is (value - minimum) / delta, rounded to the nearest step and held within the
  // range: 2.54 gives 25.4 and so 25, 2.56 gives 25.6 and so 26, and 12 would give 120 but stops
  // at 100.
  const struct {
    double minimum, maximum, delta, value;
    int position;
  } cases[] = {
      {0, 10, 0.1, -5, 0},    {0, 10, 0.1, 0, 0},    {0, 10, 0.1, 2.54, 25},
      {0, 10, 0.1, 2.56, 26}, {0, 10, 0.1, 10, 100}, {0, 10, 0.1, 12, 100},
      {-5, 5, 0.5, 0, 10},    {-5, 5, 0.5, 1.3, 13}, {-5, 5, 0.5, -7, 0},
  };
  for (const auto& c : cases) {
    SpinFixture f;
    f.spin->SetRangeAndDelta(c.minimum, c.maximum, c.delta);
    f.spin->SetPos(c.value);
    EXPECT_EQ(f.spin->GetPos32(), c.position)
        << c.value << " in " << c.minimum << ".." << c.maximum;
  }
  // SetRangeAndDelta places the spin button at the buddy's value.
  SpinFixture f;
  // The text must be there before the range is set, since that call reads it: 4 is 8 steps of 0.5
  // above 0.
  f.buddy->setText("4");
  f.spin->SetRangeAndDelta(0, 8, 0.5);
  EXPECT_EQ(f.spin->GetPos32(), 8);
}

TEST(NumSpin, TheBuddyShowsTheValueInItsFormat) {
  // Trimming works at the end of the number: "100.00" loses its decimals but keeps the zeros of
  // 100, and "1.50 m" keeps its zero because the text ends in a letter. With -1 decimals and no
  // format string, six significant digits remain.
  const struct {
    int decimals;
    const wchar_t* format;
    BOOL trim;
    double value;
    const char* text;
  } cases[] = {
      {2, L"", TRUE, 1.50, "1.5"},
      {2, L"", TRUE, 2.00, "2"},
      {2, L"", TRUE, 100.0, "100"},
      {2, L"", TRUE, 3.14159, "3.14"},
      {2, L"", FALSE, 2.00, "2.00"},
      {0, L"", TRUE, 3.7, "4"},
      {-1, L"", TRUE, 0.1, "0.1"},
      {-1, L"", TRUE, 1234567.0, "1.23457e+06"},
      // "%g" shows an e: the exponent format, trimmed before the e only.
      {3, L"", TRUE, 1.5e20, "1.5e+20"},
      {3, L"", FALSE, 1.5e20, "1.500e+20"},
      {2, L"", TRUE, 2e-7, "2e-07"},
      {2, L"", TRUE, 1e-5, "1e-05"},
      // A format string wins over the decimals.
      {1, L"%.3f", FALSE, 1.5, "1.500"},
      {1, L"%.3f", TRUE, 1.5, "1.5"},
      {-1, L"%.2f m", TRUE, 1.5, "1.50 m"},
  };
  for (const auto& c : cases) {
    SpinFixture f;
    f.spin->SetDecimalPlaces(c.decimals);
    f.spin->SetFormatString(c.format);
    f.spin->SetTrimTrailingZeros(c.trim);
    f.spin->SetPos(c.value);
    EXPECT_EQ(f.buddy->text(), c.text) << c.value << " decimals " << c.decimals;
  }
}

TEST(NumSpin, ReadsTheBuddyAsADecimalNumber) {
  // The longest number at the start counts, so "4x" reads as 4. The words for not-a-number and
  // infinity, which strtod would accept, read as 0.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12.5", 12.5}, {" 3.25", 3.25}, {"-1e3", -1000}, {"4x", 4},  {"abc", 0},
      {"", 0},        {"中文", 0},     {"nan", 0},      {"inf", 0}, {"-infinity", 0},
  };
  for (const auto& c : cases) {
    SpinFixture f;
    f.buddy->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(f.spin->GetPos(), c.value) << c.text;
  }
  CNumSpinCtrl alone;
  EXPECT_EQ(alone.GetPos(), 0.0);
}

TEST(NumSpin, StepsStopOrWrapAtTheEnds) {
  const struct {
    const char* start;
    int delta;
    BOOL wrap;
    const char* text;
    int position;
  } cases[] = {
      {"10", 1, FALSE, "10", 10}, {"10", 1, TRUE, "0", 0}, {"0", -1, TRUE, "10", 10},
      {"0", -1, FALSE, "0", 0},   {"5", 1, FALSE, "6", 6}, {"5", -1, TRUE, "4", 4},
      {"abc", 1, FALSE, "1", 1},  // no number reads as 0.0
  };
  for (const auto& c : cases) {
    SpinFixture f;
    f.spin->SetWrap(c.wrap);
    f.buddy->setText(c.start);
    // Setting the range after the text puts the position at the start value before the click.
    f.spin->SetRangeAndDelta(0, 10, 1);
    f.Click(c.delta);
    EXPECT_EQ(f.buddy->text(), c.text) << c.start << " by " << c.delta << " wrap " << c.wrap;
    EXPECT_EQ(f.spin->GetPos32(), c.position) << c.start << " by " << c.delta;
  }
}

TEST(NumSpin, AStepEndingWithinTheToleranceIsKeptAsComputed) {
  SpinFixture f;
  // The step from 9.0000000001 ends 1e-10 past 10. Two decimals would show 10.00 whether the
  // result was kept or pulled back to the end.
  f.spin->SetFormatString(L"%.10f");
  f.spin->SetTrimTrailingZeros(FALSE);
  f.spin->SetRangeAndDelta(0, 10, 1);
  for (BOOL wrap : {FALSE, TRUE}) {
    f.spin->SetWrap(wrap);
    // The range is not set again after the text changes, so the step has to start from the text
    // and not from the position the last click left.
    f.buddy->setText("9.0000000001");
    f.Click(1);
    EXPECT_EQ(f.buddy->text(), "10.0000000001") << wrap;
    f.buddy->setText("0.9999999999");
    f.Click(-1);
    EXPECT_EQ(f.buddy->text(), "-0.0000000001") << wrap;
  }
}

}  // namespace
