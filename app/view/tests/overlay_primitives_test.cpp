// The cross, the rubber rectangle and the vertex marks, pixel for pixel,
// and the context left as they found it.
#include "view/overlay_primitives.h"

#include <gtest/gtest.h>

#include "pixels.h"
#include "screen_mode.h"
#include "ui_pictures.h"

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr QRgb kRed = 0xFF0000;

// The pen, brush and raster operation selected, and the objects alive.
struct ContextState {
  HGDIOBJ pen, brush;
  int rop, live;
  bool operator==(const ContextState&) const = default;
};
ContextState StateOf(HDC dc) {
  return {GetCurrentObject(dc, OBJ_PEN), GetCurrentObject(dc, OBJ_BRUSH), GetROP2(dc),
          GdiLiveObjectCount()};
}

// The pixels of the cross at (x, y): strokes x - h .. x + h - 1 across and
// y - h + 1 .. y + h - 2 down.
PixelSet CrossPixels(int x, int y, int h) {
  return Unite(Box(x - h, y, x + h, y + 1), Box(x, y - h + 1, x + 1, y + h - 1));
}

PixelSet Outline(int left, int top, int right, int bottom) {
  return Minus(Box(left, top, right, bottom), Box(left + 1, top + 1, right - 1, bottom - 1));
}

TEST(DrawCross, PaintsThePlusSignWithTheRasterOperation) {
  Canvas copy(40, 40);
  const ContextState before = StateOf(copy.dc);
  DrawCross(copy.dc, RGB(255, 0, 0), R2_COPYPEN, 20, 15, 6);
  EXPECT_EQ(Painted(copy.image), CrossPixels(20, 15, 6));
  EXPECT_EQ(OfColour(copy.image, kRed), CrossPixels(20, 15, 6));
  EXPECT_EQ(StateOf(copy.dc), before);

  // Xor: the strokes cross at the centre, which two strokes leave as it
  // was; drawn again, the cross is gone.
  Canvas xored(40, 40);
  DrawCross(xored.dc, RGB(255, 0, 0), R2_XORPEN, 20, 15, 6);
  EXPECT_EQ(OfColour(xored.image, 0x00FFFF), Minus(CrossPixels(20, 15, 6), {{20, 15}}));
  DrawCross(xored.dc, RGB(255, 0, 0), R2_XORPEN, 20, 15, 6);
  EXPECT_TRUE(Painted(xored.image).empty());
}

TEST(DrawRubberRect, OutlinesTheRectangleAroundARedCross) {
  const struct {
    const char* name;
    int penWidth;
  } cases[] = {{"one pixel", 1}, {"two pixels", 2}};
  for (const auto& c : cases) {
    Canvas canvas(60, 50);
    const ContextState before = StateOf(canvas.dc);
    DrawRubberRect(canvas.dc, kBlue, R2_COPYPEN, c.penWidth, 5, 5, 45, 35);
    // The cross at (25, 20), half size 10, lies inside the outline.
    EXPECT_EQ(OfColour(canvas.image, kRed), CrossPixels(25, 20, 10)) << c.name;
    const PixelSet blue = OfColour(canvas.image, 0x0000FF);
    const PixelSet outline = Outline(5, 5, 45, 35);
    EXPECT_TRUE(std::includes(blue.begin(), blue.end(), outline.begin(), outline.end())) << c.name;
    EXPECT_EQ(blue.count({25, 12}) + blue.count({10, 10}), 0u) << c.name;  // hollow
    EXPECT_EQ(Painted(canvas.image).count({10, 10}), 0u) << c.name;
    SaveUiPicture(canvas.image.scaled(240, 200), QString("rubber_rect_%1").arg(c.penWidth));
    EXPECT_EQ(StateOf(canvas.dc), before) << c.name;
  }
}

TEST(DrawRubberRect, DrawnTwiceWithXorLeavesTheMap) {
  Canvas canvas(60, 50, 0x336699);
  for (int x = 0; x < 60; x += 3) canvas.image.setPixel(x, x % 50, 0xFFFFFFFF);
  const QImage map = canvas.image.copy();
  DrawRubberRect(canvas.dc, kBlue, R2_XORPEN, 1, 5, 5, 45, 35);
  EXPECT_NE(canvas.image, map);
  DrawRubberRect(canvas.dc, kBlue, R2_XORPEN, 1, 5, 5, 45, 35);
  EXPECT_EQ(canvas.image, map);
}

class VertexMarks : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { SetAssumedScreenHiRes(GetParam()); }
  void TearDown() override { SetAssumedScreenHiRes(false); }
  int Half() const { return GetParam() ? 6 : 3; }
};

TEST_P(VertexMarks, FillTheSquareOfTheScreensSize) {
  Canvas filled(30, 30), drawn(30, 30);
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillVertexMark(filled.dc, green, 12, 14);
  DeleteObject(green);
  const ContextState before = StateOf(drawn.dc);
  DrawVertexMark(drawn.dc, RGB(0, 255, 0), 12, 14);
  EXPECT_EQ(StateOf(drawn.dc), before);
  const PixelSet square = Box(12 - Half(), 14 - Half(), 12 + Half(), 14 + Half());
  EXPECT_EQ(OfColour(filled.image, 0x00FF00), square);
  EXPECT_EQ(Painted(filled.image), square);
  EXPECT_EQ(drawn.image, filled.image);
}

INSTANTIATE_TEST_SUITE_P(Screens, VertexMarks, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
