// The off-screen context copies its picture in one piece when it ends; the
// RGBA swatch's frame and checkerboard follow the blend formula exactly.
#include <gtest/gtest.h>

#include "gdi/owner_draw.h"
#include "ui/mem_dc.h"
#include "ui/rgba_color_ctrl.h"

namespace {

// A white bitmap with a device context drawing into it. The destructor's body deletes the context
// before the image member goes, so the context never outlives its pixels.
struct Surface {
  QImage image{8, 6, QImage::Format_RGB32};
  HDC dc;
  Surface() {
    image.fill(Qt::white);
    dc = CreateSurfaceDC(&image, 96, 96);
  }
  ~Surface() { DeleteDC(dc); }
  // The mask drops the alpha byte, so a pixel compares with a plain 0xRRGGBB value.
  QRgb At(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
};

TEST(MemDC, OffScreenCopiesItsPictureWhenItEnds) {
  Surface target;
  SetBkColor(target.dc, RGB(1, 2, 3));
  // Right and bottom are exclusive, which makes the memory picture 6 - 2 = 4 wide and 4 - 1 = 3
  // high.
  const RECT rect{2, 1, 6, 4};
  {
    CMemDC memory(target.dc, &rect);
    const RECT client = memory.GetClientRect();
    EXPECT_EQ(client.right, 4);
    EXPECT_EQ(client.bottom, 3);
    FillSolidRect(memory, RECT{0, 0, 2, 2}, RGB(255, 0, 0));
    // While the memory context lives, the target must stay white throughout.
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(target.At(x, y), 0xFFFFFFu) << x << "," << y;
  }
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      QRgb expected = 0xFFFFFF;
      // The memory picture's origin lands on the rectangle's corner (2, 1), so the red square
      // covers x 2 to 3 and y 1 to 2. The rest of the rectangle shows the target's background
      // colour, and nothing outside it changes.
      if (x >= 2 && x < 6 && y >= 1 && y < 4) expected = x < 4 && y < 3 ? 0xFF0000 : 0x010203;
      EXPECT_EQ(target.At(x, y), expected) << x << "," << y;
    }
  }
}

TEST(MemDC, OnScreenDrawsStraightAndWithoutARectangleCoversTheTarget) {
  Surface target;
  SetBkColor(target.dc, RGB(9, 9, 9));
  // Counted again after both contexts have ended, so a GDI object left behind by either would
  // show.
  const int live = GdiLiveObjectCount();
  {
    CMemDC direct(target.dc, nullptr, FALSE);
    EXPECT_EQ(HDC(direct), target.dc);
    EXPECT_EQ(target.At(7, 5), 0x090909u);  // filled at once
    FillSolidRect(direct, RECT{0, 0, 1, 1}, RGB(0, 0, 255));
    EXPECT_EQ(target.At(0, 0), 0x0000FFu);
  }
  {
    CMemDC memory(target.dc);
    FillSolidRect(memory, RECT{7, 5, 8, 6}, RGB(0, 255, 0));
  }
  EXPECT_EQ(target.At(7, 5), 0x00FF00u);
  // This pixel was blue; it has the background colour again because the copy covers the whole
  // target.
  EXPECT_EQ(target.At(0, 0), 0x090909u);
  EXPECT_EQ(GdiLiveObjectCount(), live);
}

QRgb Grey(int level) { return qRgb(level, level, level) & 0xFFFFFF; }

// The swatch's pixel at (x, y) as the drawing rules give it.
QRgb Expected(int x, int y, int w, int h, const int rgba[4]) {
  // The order of these tests settles the corners: bottom and right come first, so (0, h - 1) is
  // white and not dark grey. The inner ring repeats this one pixel further in.
  if (y == h - 1 || x == w - 1) return 0xFFFFFF;
  if (y == 0 || x == 0) return 0x404040;
  if (y == h - 2 || x == w - 2) return 0xFFFFFF;
  if (y == 1 || x == 1) return 0x808080;
  // Squares are 8 pixels wide and start at (2, 2). For (10, 2) the sum is 12, 12 / 8 = 1 is odd
  // and gives 192; for (10, 10) it is 20, 20 / 8 = 2 gives 128.
  const int sx = 2 + (x - 2) / 8 * 8, sy = 2 + (y - 2) / 8 * 8;
  const int grey = (sx + sy) / 8 % 2 ? 192 : 128;
  // One division at the end, cut towards zero: 200 over grey 128 at alpha 128 gives (72 * 128 +
  // 128 * 255) / 255 = 164.
  const auto mix = [&](int c) { return ((c - grey) * rgba[3] + grey * 255) / 255; };
  return qRgb(mix(rgba[0]), mix(rgba[1]), mix(rgba[2])) & 0xFFFFFF;
}

TEST(RgbaSwatch, EveryPixelFollowsTheFrameAndTheBlends) {
  const int cases[][4] = {{200, 100, 50, 128}, {0, 255, 10, 1}, {30, 60, 90, 0}, {30, 60, 90, 255}};
  for (const auto& rgba : cases) {
    CRgbaColorCtrl swatch;
    // Inside the frame 19 by 9 pixels remain: squares of 8, 8 and 3 across, 8 and 1 down.
    swatch.resize(23, 13);  // the last column and row of squares cut short
    swatch.SetColor(BYTE(rgba[0]), BYTE(rgba[1]), BYTE(rgba[2]), BYTE(rgba[3]));
    const QImage image = swatch.Snapshot();
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 23; ++x)
        ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, Expected(x, y, 23, 13, rgba))
            << x << "," << y << " alpha " << rgba[3];
  }
}

TEST(RgbaSwatch, AlphaZeroIsThePlainCheckerboardAndFullAlphaThePlainColour) {
  CRgbaColorCtrl swatch;
  swatch.resize(30, 20);
  swatch.SetColor(10, 20, 30, 0);
  QImage image = swatch.Snapshot();
  EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, Grey(128));
  EXPECT_EQ(image.pixel(10, 2) & 0xFFFFFF, Grey(192));
  EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, Grey(128));
  swatch.SetColor(10, 20, 30, 255);
  image = swatch.Snapshot();
  for (int y = 2; y < 18; ++y)
    for (int x = 2; x < 28; ++x)
      ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, 0x0A141Eu) << x << "," << y;
}

TEST(RgbaSwatch, ShowsItsCaptionFromTheNextRepaint) {
  CRgbaColorCtrl swatch;
  swatch.resize(80, 30);
  swatch.SetColor(255, 255, 255, 255);
  swatch.SetText(L"Abc");
  const QImage image = swatch.Snapshot();
  int dark = 0;
  for (int y = 2; y < 28; ++y)
    for (int x = 2; x < 78; ++x)
      if (qGray(image.pixel(x, y)) < 100) ++dark;
  // The swatch is opaque white and the loops skip its frame, so dark pixels can only come from the
  // caption.
  EXPECT_GT(dark, 10);
}

}  // namespace
