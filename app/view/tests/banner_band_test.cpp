// The banner band: where it lies in the client area, the blend of its fill
// over the map, and its text.
#include "view/banner_band.h"

#include <gtest/gtest.h>

#include "pixels.h"
#include "ui_pictures.h"

namespace {

TEST(BannerBand, FollowsTheClientArea) {
  const struct {
    const char* name;
    RECT client, band;
  } cases[] = {
      {"240 wide", {0, 0, 240, 320}, {10, 0, 240, 22}},
      {"400 wide is not high resolution", {0, 0, 400, 600}, {10, 0, 400, 22}},
      {"401 wide is", {0, 0, 401, 600}, {20, 0, 401, 44}},
      {"480 wide", {0, 0, 480, 640}, {20, 0, 480, 44}},
      {"moved", {5, 7, 245, 327}, {15, 7, 245, 29}},
  };
  for (const auto& c : cases) {
    const RECT band = BannerBand(c.client);
    EXPECT_EQ(band.left, c.band.left) << c.name;
    EXPECT_EQ(band.top, c.band.top) << c.name;
    EXPECT_EQ(band.right, c.band.right) << c.name;
    EXPECT_EQ(band.bottom, c.band.bottom) << c.name;
  }
}

// A map of stripes in two colours and a diagonal line, under the band.
void PaintMap(Canvas& map) {
  for (int y = 0; y < map.image.height(); ++y)
    for (int x = 0; x < map.image.width(); ++x)
      map.image.setPixel(x, y, x == y ? 0xFF000000 : (y / 4) % 2 ? 0xFFFFFFFF : 0xFF10A050);
}

QRgb Blend(QRgb under) {
  const auto mix = [](int s, int d) { return (50 * s + 205 * d + 127) / 255; };
  return qRgb(mix(1, qRed(under)), mix(57, qGreen(under)), mix(143, qBlue(under))) & 0xFFFFFF;
}

TEST(DrawBanner, BlendsTheFillOverTheMapAndNothingElse) {
  Canvas canvas(480, 80);
  PaintMap(canvas);
  const QImage map = canvas.image.copy();
  const RECT band = BannerBand({0, 0, 480, 80});
  const int live = GdiLiveObjectCount();
  DrawBanner(canvas.dc, band, L"", 0);
  EXPECT_EQ(GdiLiveObjectCount(), live);
  EXPECT_EQ(canvas.At(30, 4), 0xCDD8E9u);  // over white
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 480; ++x) {
      const bool inBand = x >= 20 && y < 44;
      const QRgb expected = inBand ? Blend(map.pixel(x, y)) : map.pixel(x, y) & 0xFFFFFF;
      ASSERT_EQ(canvas.At(x, y), expected) << x << "," << y;
    }
}

TEST(DrawBanner, WritesOneCentredLineInTheTextColourOverTheFill) {
  const struct {
    const char* name;
    RECT client;
    int shift;
    const char* picture;
  } cases[] = {
      {"small screen", {0, 0, 240, 60}, 10, "banner_240"},
      {"high resolution, shifted further", {0, 0, 480, 100}, 20, "banner_480"},
  };
  for (const auto& c : cases) {
    Canvas canvas(c.client.right, c.client.bottom, 0xC0C0C0);
    const RECT band = BannerBand(c.client);
    SetTextColor(canvas.dc, RGB(255, 255, 0));
    const int bkMode = GetBkMode(canvas.dc);
    DrawBanner(canvas.dc, band, L"正在采集 GPS 点", c.shift);
    EXPECT_EQ(GetBkMode(canvas.dc), bkMode) << c.name;
    const PixelSet text = OfColour(canvas.image, 0xFFFF00);
    ASSERT_FALSE(text.empty()) << c.name;
    int left = INT_MAX, top = INT_MAX, bottom = INT_MIN;
    for (const auto& [x, y] : text) {
      left = std::min(left, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    EXPECT_GE(left, band.left + c.shift) << c.name;
    EXPECT_LE(left, band.left + c.shift + 2) << c.name;
    EXPECT_GE(top, band.top) << c.name;
    EXPECT_LT(bottom, band.bottom) << c.name;
    // Centred: the ink's margins above and below differ by a few pixels at
    // most (the font's ascent and descent are not equal).
    EXPECT_LE(std::abs((top - band.top) - (band.bottom - 1 - bottom)), 4) << c.name;
    // Transparent: the rest of the band is the blended fill.
    EXPECT_EQ(canvas.At(band.right - 1, band.bottom - 1), Blend(0xC0C0C0)) << c.name;
    // Nothing outside the band.
    const PixelSet painted = Painted(canvas.image, 0xC0C0C0);
    EXPECT_EQ(Minus(painted, Box(band.left, band.top, band.right, band.bottom)), PixelSet{})
        << c.name;
    SaveUiPicture(canvas.image, c.picture);
  }
}

}  // namespace
