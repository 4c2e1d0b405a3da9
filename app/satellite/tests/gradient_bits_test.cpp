// The gradient bitmap: its palette spread over rows, columns and the two
// diagonals, and the sizes it refuses.
#include <gtest/gtest.h>

#include "gdi/gdi.h"
#include "satellite/gradient_bits.h"

namespace {

constexpr COLORREF kFrom = RGB(197, 237, 244);
constexpr COLORREF kTo = RGB(237, 251, 254);

// Entry k of a palette of `steps` from kFrom to kTo, as a pixel.
uint32_t Entry(int k, int steps) {
  const auto channel = [&](int a, int b) { return uint32_t(a + k * (b - a) / (steps - 1)); };
  return channel(197, 237) << 16 | channel(237, 251) << 8 | channel(244, 254);
}

struct Pixels {
  explicit Pixels(HBITMAP made) : bitmap(made) {
    BITMAP info{};
    if (bitmap) GetObject(bitmap, sizeof info, &info);
    width = info.bmWidth;
    height = info.bmHeight;
    bits = static_cast<const uint32_t*>(info.bmBits);
  }
  ~Pixels() {
    if (bitmap) DeleteObject(bitmap);
  }
  uint32_t At(int x, int y) const { return bits[y * width + x] & 0xFFFFFF; }

  HBITMAP bitmap;
  int width = 0;
  int height = 0;
  const uint32_t* bits = nullptr;
};

TEST(GradientBits, RowsTakeTheirShareOfThePalette) {
  const Pixels rows(MakeGradientBits(kFrom, kTo, 230, 70, kGradientRows, 256));
  ASSERT_NE(rows.bits, nullptr);
  EXPECT_EQ(rows.width, 230);
  EXPECT_EQ(rows.height, 70);
  EXPECT_EQ(rows.At(0, 0), 0xC5EDF4u);  // 197, 237, 244
  for (int y : {0, 1, 35, 69}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(rows.At(0, y), Entry(y * 256 / 70, 256));
    EXPECT_EQ(rows.At(229, y), rows.At(0, y));
  }
  // The last row stops at entry 252, short of the end colour.
  EXPECT_EQ(69 * 256 / 70, 252);
  EXPECT_NE(rows.At(0, 69), 0xEDFBFEu);
}

TEST(GradientBits, ColumnsAndDiagonals) {
  const Pixels columns(MakeGradientBits(kFrom, kTo, 64, 8, kGradientColumns, 16));
  ASSERT_NE(columns.bits, nullptr);
  for (int x : {0, 7, 63}) EXPECT_EQ(columns.At(x, 5), Entry(x * 16 / 64, 16)) << x;

  const Pixels diagonal(MakeGradientBits(kFrom, kTo, 32, 32, kGradientDiagonal, 16));
  const Pixels anti(MakeGradientBits(kFrom, kTo, 32, 32, kGradientAntiDiagonal, 16));
  ASSERT_TRUE(diagonal.bits && anti.bits);
  // Half the steps along each way: 31 * 8 / 32 is 7.
  EXPECT_EQ(diagonal.At(0, 0), Entry(0, 16));
  EXPECT_EQ(diagonal.At(31, 31), Entry(14, 16));
  EXPECT_EQ(diagonal.At(31, 0), Entry(7, 16));
  EXPECT_EQ(anti.At(31, 0), Entry(1, 16));
  EXPECT_EQ(anti.At(0, 0), Entry(8, 16));
  EXPECT_EQ(anti.At(0, 31), Entry(15, 16));
}

TEST(GradientBits, RefusesEmptySizesAndCapsTheSteps) {
  EXPECT_EQ(MakeGradientBits(kFrom, kTo, 0, 10, kGradientRows, 256), nullptr);
  EXPECT_EQ(MakeGradientBits(kFrom, kTo, 10, -1, kGradientRows, 256), nullptr);
  EXPECT_EQ(MakeGradientBits(kFrom, kTo, 10, 10, kGradientRows, 0), nullptr);
  // 1000 steps are 256: a row per entry, ending on the end colour.
  const Pixels capped(MakeGradientBits(kFrom, kTo, 1, 256, kGradientRows, 1000));
  ASSERT_NE(capped.bits, nullptr);
  EXPECT_EQ(capped.At(0, 255), 0xEDFBFEu);
  // One step is the start colour throughout.
  const Pixels flat(MakeGradientBits(kFrom, kTo, 4, 4, kGradientRows, 1));
  EXPECT_EQ(flat.At(3, 3), 0xC5EDF4u);
}

}  // namespace
