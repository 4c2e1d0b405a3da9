// AlphaBlend with one constant alpha: the rounding of every channel, and
// the rectangles and refusals it shares with the other blits.
#include "gdi/gdi.h"
#include "pixels.h"

#include <gtest/gtest.h>

namespace {

BLENDFUNCTION Constant(BYTE alpha) { return {AC_SRC_OVER, 0, alpha, 0}; }

TEST(AlphaBlend, EachChannelRoundsToNearest) {
  const struct {
    const char* name;
    BYTE alpha;
    QRgb source, under, expected;
  } cases[] = {
      {"alpha 0 keeps the destination", 0, 0x01398F, 0x10F080, 0x10F080},
      {"alpha 255 copies the source", 255, 0x01398F, 0x10F080, 0x01398F},
      {"the banner's fill over white", 50, 0x01398F, 0xFFFFFF, 0xCDD8E9},
      {"the banner's fill over a map colour", 50, 0x01398F, 0x1080F0, 0x0D72DD},
      // 128/255 of 1 is just above a half, 127/255 just below.
      {"a half rounds up", 128, 0x010101, 0x000000, 0x010101},
      {"under a half rounds down", 127, 0x010101, 0x000000, 0x000000},
      {"one step of alpha", 1, 0xFFFFFF, 0x000000, 0x010101},
      {"one step short of the source", 254, 0x000000, 0xFFFFFF, 0x010101},
      {"channels apart", 77, 0xC800FF, 0x64FF00, 0x82B24D},
  };
  for (const auto& c : cases) {
    Canvas src(2, 2, c.source), dst(4, 4, c.under);
    EXPECT_TRUE(AlphaBlend(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, 2, 2, Constant(c.alpha))) << c.name;
    QImage expected(4, 4, QImage::Format_RGB32);
    expected.fill(c.under | 0xFF000000);
    for (const auto& [x, y] : Box(1, 1, 3, 3)) expected.setPixel(x, y, c.expected | 0xFF000000);
    EXPECT_EQ(dst.image, expected) << c.name;  // RGB32 stays opaque too
  }
}

TEST(AlphaBlend, StretchesAndClipsAsTheOtherBlits) {
  // A 1x1 source stretched over a rectangle that runs off the left and
  // bottom of the destination.
  Canvas src(1, 1, 0xFFFFFF), dst(5, 5, 0x000000);
  EXPECT_TRUE(AlphaBlend(dst.dc, -2, 2, 5, 6, src.dc, 0, 0, 1, 1, Constant(51)));
  EXPECT_EQ(OfColour(dst.image, 0x333333), Box(0, 2, 3, 5));
  EXPECT_EQ(OfColour(dst.image, 0x000000), Minus(Box(0, 0, 5, 5), Box(0, 2, 3, 5)));
}

TEST(AlphaBlend, RefusesWhatItCannotDo) {
  const struct {
    const char* name;
    BLENDFUNCTION blend;
    int w;
  } cases[] = {
      {"per-pixel alpha", {AC_SRC_OVER, 0, 50, 1}, 2},
      {"another operation", {1, 0, 50, 0}, 2},
      {"an empty rectangle", Constant(50), 0},
  };
  for (const auto& c : cases) {
    Canvas src(2, 2, 0xFFFFFF), dst(2, 2, 0x000000);
    EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, c.w, 2, src.dc, 0, 0, 2, 2, c.blend)) << c.name;
    EXPECT_EQ(OfColour(dst.image, 0x000000), Box(0, 0, 2, 2)) << c.name;
  }
}

}  // namespace
