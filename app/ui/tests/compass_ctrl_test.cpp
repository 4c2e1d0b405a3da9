// The compass dial: when the dial turns, where the pointer points (clamped
// to the scale), the bands' colours clockwise from the start angle, the
// index mark, and when the cached background is drawn again.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "gdi/owner_draw.h"
#include "ui/compass_ctrl.h"
#include "ui_pictures.h"

namespace {

constexpr int kSide = 220;  // radius 100, centre (110, 110)
constexpr int kRadius = kSide * 10 / 22;
constexpr int kCentre = kSide / 2;
constexpr int kRing = kRadius / 18;
constexpr int kInner = 8 * kRadius / 10;

QRgb At(const QImage& image, QPoint p) { return image.pixel(p) & 0xFFFFFF; }

// A COLORREF (0x00BBGGRR) as a pixel's RGB.
QRgb RgbOf(COLORREF colour) {
  return (colour & 0xFF) << 16 | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// The pixel at `radius` in the mathematical direction `degrees`.
QPoint Toward(double degrees, double radius) {
  const double a = degrees * std::numbers::pi / 180.0;
  return QPoint(kCentre + int(std::lround(radius * std::cos(a))),
                kCentre - int(std::lround(radius * std::sin(a))));
}

QImage PointerAt(double value) {
  CCompassCtrl compass;
  compass.resize(kSide, kSide);
  compass.SetValue(value);
  return compass.Snapshot();
}

TEST(CompassCtrl, TheDialTurnsOnChangesOfADegreeOrMore) {
  CCompassCtrl compass;
  EXPECT_EQ(compass.GetStartAngle(), 90);
  const struct {
    float dial;
    float kept;  // the dial value afterwards
    int startAngle;
  } steps[] = {
      {0.6f, 0.0f, 90},    // under a degree from 0
      {44.6f, 44.6f, 46},  //
      {45.0f, 44.6f, 46},  // 0.4 from the last turn
      {46.0f, 46.0f, 44},  //
      {359.5f, 359.5f, -269},
      {400.0f, 359.5f, -269},  // beyond the scale: its end, under a degree away
      {-30.0f, 0.0f, 90},      // below the scale: its start
      {std::numeric_limits<float>::quiet_NaN(), 0.0f, 90},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.dial);
    compass.SetDialValue(s.dial);
    EXPECT_EQ(compass.GetDialValue(), s.kept);
    EXPECT_EQ(compass.GetStartAngle(), s.startAngle);
  }
  // The pointer turns with the pair's first value after the dial.
  compass.SetValues(120.0f, 200.0f);
  EXPECT_EQ(compass.GetStartAngle(), -110);
  EXPECT_EQ(compass.GetValue(), 120.0);
  compass.SetValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(compass.GetValue(), 120.0);
}

TEST(CompassCtrl, ThePointerPointsWithinTheScale) {
  const QImage north = PointerAt(0.0);
  EXPECT_EQ(PointerAt(360.0), north);
  EXPECT_EQ(PointerAt(-15.0), north);
  EXPECT_EQ(PointerAt(-1e9), north);
  EXPECT_EQ(PointerAt(500.0), PointerAt(360.0));
  EXPECT_NE(PointerAt(90.0), north);

  // Red halfway along the pointer, clockwise from the top; none opposite.
  for (double value : {0.0, 90.0, 200.0, 315.0}) {
    SCOPED_TRACE(value);
    const QImage image = PointerAt(value);
    EXPECT_EQ(At(image, Toward(90.0 - value, 0.5 * kRadius)), 0xFF0000u);
    EXPECT_NE(At(image, Toward(90.0 - value + 180.0, 0.5 * kRadius)), 0xFF0000u);
  }
}

// Yellow, red, green and cyan clockwise from the start angle, midway across
// the bands and halfway round each quadrant (away from every tick).
TEST(CompassCtrl, BandsRunClockwiseFromTheStartAngle) {
  const double middle = (kInner + kRadius - kRing) / 2.0;
  const QRgb colours[] = {0xFFFF00, 0xFF0000, 0x00FF00, 0x00FFFF};
  for (float dial : {0.0f, 90.0f, 30.0f}) {
    SCOPED_TRACE(dial);
    CCompassCtrl compass;
    compass.resize(kSide, kSide);
    compass.SetValue(180.0);  // the pointer out of the first band
    compass.SetDialValue(dial);
    const QImage image = compass.Snapshot();
    for (int band = 0; band < 4; ++band)
      EXPECT_EQ(At(image, Toward(compass.GetStartAngle() - 45.0 - 90.0 * band, middle)),
                colours[band])
          << band;
  }
}

TEST(CompassCtrl, IndexMarkAndFrame) {
  CCompassCtrl compass;
  compass.resize(kSide, kSide);
  compass.SetValue(180.0);
  const QPoint mark(kCentre, kCentre - (kRadius - kRing + kInner * 6 / 10) / 2);
  EXPECT_EQ(At(compass.Snapshot(), mark), 0x0000FFu);
  compass.SetShowNeedle(false);
  EXPECT_NE(At(compass.Snapshot(), mark), 0x0000FFu);

  const QImage image = compass.Snapshot();
  for (int edge = 0; edge < 3; ++edge) {
    EXPECT_EQ(At(image, QPoint(edge, 50)), RgbOf(GetSysColor(COLOR_BTNSHADOW))) << edge;
    EXPECT_EQ(At(image, QPoint(kSide - 1 - edge, 50)), RgbOf(~GetSysColor(COLOR_BTNSHADOW)))
        << edge;
  }
  EXPECT_EQ(At(image, QPoint(3, 50)), RgbOf(GetSysColor(COLOR_BTNFACE)));
}

TEST(CompassCtrl, TheBackgroundIsDrawnAgainOnlyForASizeOrAColour) {
  CCompassCtrl compass;
  compass.resize(kSide, kSide);
  EXPECT_EQ(compass.BackgroundBuilds(), 0);
  compass.Snapshot();
  EXPECT_EQ(compass.BackgroundBuilds(), 1);
  compass.SetValue(45.0);
  compass.SetDialValue(120.0f);
  compass.SetPointerColor(RGB(0, 0, 0));
  compass.SetShowPointer(false);
  compass.Snapshot();
  compass.Snapshot();
  EXPECT_EQ(compass.BackgroundBuilds(), 1);
  compass.resize(kSide + 20, kSide);
  compass.Snapshot();
  EXPECT_EQ(compass.BackgroundBuilds(), 2);
  compass.SetBkColor(RGB(10, 20, 30));
  const QImage image = compass.Snapshot();
  EXPECT_EQ(compass.BackgroundBuilds(), 3);
  EXPECT_EQ(At(image, QPoint(4, 4)), 0x0A141Eu);
}

TEST(CompassCtrl, Pictures) {
  for (QSize size : {QSize(480, 640), QSize(240, 320)}) {
    CCompassCtrl compass;
    compass.resize(size);
    compass.SetValues(30.0f, 300.0f);
    const QImage image = compass.Snapshot();
    EXPECT_EQ(image.size(), size);
    SaveUiPicture(image, QString("compass-%1x%2").arg(size.width()).arg(size.height()));
  }
}

}  // namespace
