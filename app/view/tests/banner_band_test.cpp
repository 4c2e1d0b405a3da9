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
  DrawBanner(canvas.dc, band, L"", {band.left, band.right});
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
    const RECT drawn =
        DrawBanner(canvas.dc, band, L"正在采集 GPS 点", {band.left + c.shift, band.right});
    EXPECT_EQ(GetBkMode(canvas.dc), bkMode) << c.name;
    EXPECT_EQ(drawn.bottom, band.bottom) << c.name;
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

// Rows: the text, a text as wide as the room, and the lines the text
// breaks into. A line breaks at a blank, never after a colon, and is as
// long as fits.
TEST(BannerLines, BreakAtBlanksNotAfterAColonAsLongAsFits) {
  Canvas canvas(480, 80);
  const auto width = [&](const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32(canvas.dc, text.c_str(), int(text.size()), &size);
    return int(size.cx);
  };
  const struct {
    std::wstring text;
    std::wstring room;
    std::vector<std::wstring> lines;
  } cases[] = {
      {L"   KM 距离:1.46 偏航角(°):R40",
       L"   KM 距离:1.46 偏航角(°):R40",
       {L"   KM 距离:1.46 偏航角(°):R40"}},
      {L"   KM 距离:1.46 偏航角(°):R40",
       L"   KM 距离:1.46 偏航角(°)",
       {L"   KM 距离:1.46", L"偏航角(°):R40"}},
      {L" 均值点数: 5 状态: 线插点中..  ",
       L" 均值点数: 5 状态: 线插",
       {L" 均值点数: 5", L"状态: 线插点中..  "}},
      {L"", L"", {L""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromStdWString(c.text).toStdString());
    EXPECT_EQ(BannerLines(canvas.dc, c.text, width(c.room)), c.lines);
  }
  // A word wider than the room is broken where it must, nothing lost.
  const std::wstring word = L"偏航角(°):R129";
  const std::vector<std::wstring> pieces = BannerLines(canvas.dc, word, width(L"偏航角"));
  ASSERT_GE(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], L"偏航角");
  std::wstring joined;
  for (const std::wstring& piece : pieces) {
    EXPECT_LE(width(piece), width(L"偏航角"));
    joined += piece;
  }
  EXPECT_EQ(joined, word);
  // No room at all: the text as it is.
  EXPECT_EQ(BannerLines(canvas.dc, word, 0), std::vector<std::wstring>{word});
}

// A text wider than its room: a second row of the band's height below the
// first, blended as well, and every line within the room.
TEST(DrawBanner, TakesARowMoreForEachFurtherLineWithinTheRoom) {
  for (const RECT client : {RECT{0, 0, 240, 80}, RECT{0, 0, 480, 120}}) {
    SCOPED_TRACE(client.right);
    Canvas canvas(client.right, client.bottom, 0xC0C0C0);
    SetTextColor(canvas.dc, RGB(255, 255, 0));
    const RECT band = BannerBand(client);
    const std::wstring text = L" 均值点数: 5 状态: 线插点中    ";
    SIZE whole{};
    GetTextExtentPoint32(canvas.dc, text.c_str(), int(text.size()), &whole);
    const BannerRoom room{band.left + 14, band.left + 14 + int(whole.cx) * 3 / 4};
    const RECT drawn = DrawBanner(canvas.dc, band, text, room);
    SaveUiPicture(canvas.image, QStringLiteral("banner_two_rows_%1").arg(client.right));
    const int row = band.bottom - band.top;
    EXPECT_EQ(drawn.top, band.top);
    EXPECT_EQ(drawn.bottom, band.bottom + row);
    EXPECT_EQ(Minus(Painted(canvas.image, 0xC0C0C0),
                    Box(drawn.left, drawn.top, drawn.right, drawn.bottom)),
              PixelSet{});
    EXPECT_EQ(canvas.At(band.right - 1, band.bottom + row - 1), Blend(0xC0C0C0));
    const PixelSet ink = OfColour(canvas.image, 0xFFFF00);
    PixelSet first, second;
    for (const auto& [x, y] : ink) {
      EXPECT_GE(x, room.left);
      EXPECT_LT(x, room.right);
      (y < band.bottom ? first : second).insert({x, y});
    }
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(second.empty());
  }
}

}  // namespace
