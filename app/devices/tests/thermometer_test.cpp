// The altimeter's gauge: heights from readings, the readout's text, and
// the pixels of its tube, ticks and column.
#include <gtest/gtest.h>

#include <cmath>

#include "devices/thermometer.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 400;
constexpr int kCentreX = kWidth / 2;
constexpr int kBase = kHeight - 45;
constexpr int kLength = kHeight - 50;
constexpr QRgb kBackground = 0xCCE8CF;  // 204, 232, 207
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kRed = 0xFF0000;

// The gauge as the altimeter sets it up.
void SetUpAsAltimeter(Cthermometer& gauge) {
  gauge.SetCaption(L"当前大气压力(hPa)");
  gauge.SetTubeHalfWidth(10);
  gauge.SetScale(-100.0f, 1000.0f);
  gauge.SetDivisions(10, 5);
  gauge.SetBackgroundColor(RGB(204, 232, 207));
  gauge.resize(kWidth, kHeight);
}

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

TEST(Thermometer, HeightsAndReadoutFromReadings) {
  const struct {
    float reading;
    float reference, offset;
    const wchar_t* readout;
  } cases[] = {
      {9000000, 90000.0f, 0, L"当前气压:900.000hPa\r\n当前高度:0.00米"},
      {8990000, 90000.0f, 0, L"当前气压:899.000hPa\r\n当前高度:9.02米"},
      {10132500, 101325.0f, 50, L"当前气压:1013.250hPa\r\n当前高度:50.00米"},
      {10142500, 101325.0f, 50, L"当前气压:1014.250hPa\r\n当前高度:40.98米"},
      {0, 90000.0f, 0, L"当前气压:0.000hPa\r\n当前高度:8120.30米"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reading);
    Cthermometer gauge;
    EXPECT_EQ(gauge.GetReference(), 90000.0f);
    EXPECT_EQ(gauge.GetOffset(), 0.0f);
    gauge.SetReference(c.reference);
    gauge.SetOffset(c.offset);
    gauge.SetPressureReading(c.reading);
    EXPECT_FLOAT_EQ(gauge.GetValue(), c.reading * 0.01f / 100);
    EXPECT_EQ(gauge.ReadoutText(), c.readout);
  }
}

TEST(Thermometer, BackgroundTubeAndTicks) {
  Cthermometer gauge;
  SetUpAsAltimeter(gauge);
  const QImage image = gauge.Snapshot();
  ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
  for (const QPoint corner : {QPoint(0, 0), QPoint(kWidth - 1, 0), QPoint(kWidth - 1, kBase)})
    EXPECT_EQ(At(image, corner.x(), corner.y()), kBackground);

  const int left = kCentreX - 10, right = kCentreX + 10;
  for (int y = kBase - kLength; y <= kBase; ++y) {
    EXPECT_EQ(At(image, left, y), kBlack) << y;
    EXPECT_EQ(At(image, right, y), kBlack) << y;
  }
  EXPECT_EQ(At(image, left, kBase - kLength - 1), kBackground);
  EXPECT_EQ(At(image, right, kBase + 1), kBackground);

  // 50 steps of 7 pixels: long ticks (10) at every fifth, short ones (5)
  // between, on both sides; the lines leave out their far end.
  for (int k = 0; k <= 50; ++k) {
    SCOPED_TRACE(k);
    const int y = kBase - int(std::lround(k * kLength / 50.0));
    const int tick = k % 5 == 0 ? 10 : 5;
    EXPECT_EQ(At(image, left - tick + 1, y), kBlack);
    EXPECT_EQ(At(image, left - tick, y), kBackground);
    EXPECT_EQ(At(image, right + tick - 1, y), kBlack);
    EXPECT_EQ(At(image, right + tick, y), kBackground);
    if (k % 5 != 0) {
      EXPECT_EQ(At(image, left - 1, y - 1), kBackground);
    }
  }
}

// The column rises from the foot to the value's place on the scale, and
// never beyond its ends.
TEST(Thermometer, ColumnStandsAtTheValueWithinTheScale) {
  const struct {
    float reading;  // the value is reading / 10000 hPa
    int top;        // first red row
  } cases[] = {
      {4500000, kBase - kLength / 2},                 // 450 of -100..1000: halfway
      {-1000000, kBase},                              // the minimum
      {10132500, kBase - kLength},                    // sea level, above the maximum
      {-50000000, kBase},                             // far below
      {2000000000, kBase - kLength},                  // far above
      {0, kBase - int(std::lround(kLength / 11.0))},  // 0 of -100..1000
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reading);
    Cthermometer gauge;
    SetUpAsAltimeter(gauge);
    gauge.SetPressureReading(c.reading);
    const QImage image = gauge.Snapshot();
    for (int x = kCentreX - 10 + 2; x < kCentreX + 10 - 1; ++x) {
      EXPECT_EQ(At(image, x, c.top), kRed) << x;
      EXPECT_EQ(At(image, x, kBase), kRed) << x;
      EXPECT_EQ(At(image, x, c.top - 1), kBackground) << x;
      EXPECT_EQ(At(image, x, kBase + 1), kBackground) << x;
    }
    EXPECT_EQ(At(image, kCentreX - 10 + 1, kBase), kBackground);
    EXPECT_EQ(At(image, kCentreX + 10 - 1, kBase), kBackground);
  }
}

// The labels (red) right of the tube, the caption (blue) left of it and the
// readout (black) in the bottom strip.
TEST(Thermometer, TextsStandWhereTheyBelong) {
  Cthermometer gauge;
  SetUpAsAltimeter(gauge);
  gauge.SetPressureReading(10132500);
  const QImage image = gauge.Snapshot();
  int labels = 0, caption = 0, readout = 0, stray = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const QRgb colour = At(image, x, y);
      if (colour == 0xFF0000 && x > kCentreX + 20)
        ++labels;
      else if (colour == 0x0000FF)
        (x < kCentreX - 20 && y <= kBase ? caption : stray)++;
      else if (colour == kBlack && y >= kHeight - 40)
        ++readout;
    }
  }
  EXPECT_GT(labels, 100);
  EXPECT_GT(caption, 100);
  EXPECT_GT(readout, 200);
  EXPECT_EQ(stray, 0);
}

}  // namespace
