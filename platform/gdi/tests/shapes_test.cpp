// Shapes drawn with the default black 1-pixel pen on white canvases; each
// case lists the exact set of pixels that must change.
#include "gdi/gdi.h"
#include "gdi/select_guard.h"
#include "pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct LineCase {
  const char* name;
  std::vector<POINT> points;  // MoveToEx to the first, LineTo the others
  PixelSet expected;
};

TEST(Lines, LineToLeavesOutTheEndPixel) {
  const LineCase cases[] = {
      {"right", {{1, 1}, {5, 1}}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {"left", {{5, 2}, {1, 2}}, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
      {"down", {{2, 1}, {2, 4}}, {{2, 1}, {2, 2}, {2, 3}}},
      {"diagonal", {{1, 1}, {4, 4}}, {{1, 1}, {2, 2}, {3, 3}}},
      {"corner", {{1, 1}, {4, 1}, {4, 4}}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}}},
      {"one pixel long", {{3, 3}, {4, 3}}, {{3, 3}}},
      // Shallow slope: row = round(k / 4), the half at k = 2 away from the start.
      {"shallow", {{0, 0}, {4, 1}}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {"steep upward", {{5, 6}, {4, 2}}, {{5, 6}, {5, 5}, {4, 4}, {4, 3}}},
      {"from outside", {{-3, 1}, {3, 1}}, {{0, 1}, {1, 1}, {2, 1}}},
      {"across the image", {{10, 2}, {-5, 2}}, Box(0, 2, 8, 3)},
      {"far outside", {{-100000, -5}, {100000, -5}}, {}},
      // A map zoomed far in hands over ends far off the surface.
      {"huge diagonal",
       {{-2000000000, -2000000000}, {2000000000, 2000000000}},
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}},
      // The first pixel walked is 2^31 steps in: its rounding needs
      // 2 k d + n, just below 2^63 here and just above it in the next two.
      {"far ends, shallow, within 64 bits",
       {{-2147483647, -1073741824}, {2147483647, 1073741824}},
       {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 4}}},
      {"far ends, shallow, past 64 bits",
       {{-2147483647, -1073741825}, {2147483647, 1073741825}},
       {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 4}}},
      {"far ends, steep, past 64 bits",
       {{-1073741825, -2147483647}, {1073741825, 2147483647}},
       {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 6}, {4, 7}}},
      {"zero length", {{3, 3}, {3, 3}}, {}},
  };
  for (const LineCase& c : cases) {
    Canvas canvas(8, 8);
    MoveToEx(canvas.dc, c.points[0].x, c.points[0].y, nullptr);
    for (size_t i = 1; i < c.points.size(); ++i) LineTo(canvas.dc, c.points[i].x, c.points[i].y);
    EXPECT_EQ(Painted(canvas.image), c.expected) << c.name;
  }
}

TEST(Lines, PolylineLeavesOutOnlyItsLastPixel) {
  Canvas canvas(8, 8);
  const POINT points[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
  EXPECT_TRUE(Polyline(canvas.dc, points, 4));
  PixelSet expected = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {3, 4}, {2, 4}};
  EXPECT_EQ(Painted(canvas.image), expected);
}

TEST(Lines, MoveToExReportsThePreviousPosition) {
  Canvas canvas(4, 4);
  POINT previous{-1, -1};
  MoveToEx(canvas.dc, 2, 3, &previous);
  EXPECT_EQ(previous.x, 0);
  EXPECT_EQ(previous.y, 0);
  LineTo(canvas.dc, 1, 1);
  MoveToEx(canvas.dc, 0, 0, &previous);
  EXPECT_EQ(previous.x, 1);  // LineTo moves the position to its end
  EXPECT_EQ(previous.y, 1);
}

TEST(Lines, WidePenHasRoundEnds) {
  // A 3-pixel pen from (3,5) to (8,5). Wide pens are Qt's: a pixel is
  // painted when its centre (x + 0.5, y + 0.5) lies in the stroke, the
  // band 3.5 <= y <= 6.5 between x = 3 and x = 8 with discs of radius 1.5 at
  // both ends. Body: rows 4..6, columns 3..7; each disc adds the two
  // pixels beside its end whose centres are 0.71 away (rows 4 and 5); the
  // row-6 pixels beside the ends are 1.58 away.
  Canvas canvas(12, 10);
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  {
    SelectGuard guard(canvas.dc, pen);
    MoveToEx(canvas.dc, 3, 5, nullptr);
    LineTo(canvas.dc, 8, 5);
  }
  PixelSet expected = Unite(Box(3, 4, 8, 7), {{2, 4}, {2, 5}, {8, 4}, {8, 5}});
  EXPECT_EQ(Painted(canvas.image), expected);
  DeleteObject(pen);
}

struct BoxCase {
  const char* name;
  bool ellipse;
  RECT box;
  int pen;            // stock pen
  int brush;          // stock brush
  PixelSet expected;  // pixels no longer white
};

TEST(Boxes, ExcludeRightAndBottom) {
  // Black outlines and white interiors: the ring of the box's border.
  PixelSet rectangleBorder = Minus(Box(2, 2, 7, 6), Box(3, 3, 6, 5));
  const BoxCase cases[] = {
      {"ellipse 4,4,6,6", true, {4, 4, 6, 6}, BLACK_PEN, BLACK_BRUSH, Box(4, 4, 6, 6)},
      {"ellipse 4,4,6,6 hollow", true, {4, 4, 6, 6}, BLACK_PEN, NULL_BRUSH, Box(4, 4, 6, 6)},
      {"rectangle", false, {2, 2, 7, 6}, BLACK_PEN, WHITE_BRUSH, rectangleBorder},
      {"rectangle filled", false, {2, 2, 7, 6}, BLACK_PEN, BLACK_BRUSH, Box(2, 2, 7, 6)},
      {"rectangle reversed", false, {7, 6, 2, 2}, BLACK_PEN, WHITE_BRUSH, rectangleBorder},
      // Without a pen the handheld's box shrinks by one more pixel.
      {"rectangle null pen", false, {2, 2, 7, 6}, NULL_PEN, BLACK_BRUSH, Box(2, 2, 6, 5)},
      {"empty ellipse", true, {4, 4, 4, 9}, BLACK_PEN, BLACK_BRUSH, {}},
  };
  for (const BoxCase& c : cases) {
    Canvas canvas(10, 10);
    SelectObject(canvas.dc, GetStockObject(c.pen));
    SelectObject(canvas.dc, GetStockObject(c.brush));
    const RECT& b = c.box;
    if (c.ellipse)
      Ellipse(canvas.dc, b.left, b.top, b.right, b.bottom);
    else
      Rectangle(canvas.dc, b.left, b.top, b.right, b.bottom);
    EXPECT_EQ(Painted(canvas.image), c.expected) << c.name;
  }
}

struct PolygonCase {
  const char* name;
  std::vector<POINT> points;
  PixelSet expected;
};

TEST(Polygons, NullPenFillCoverage) {
  // Pixels whose centre lies inside: columns l..r-1, rows t..b-1.
  const PolygonCase cases[] = {
      {"square", {{2, 2}, {6, 2}, {6, 6}, {2, 6}}, Box(2, 2, 6, 6)},
      // Inside x + 2y < 6 at the centres (x + 0.5, y + 0.5): x + 2y < 4.5.
      {"triangle",
       {{0, 0}, {6, 0}, {0, 3}},
       Unite(Unite(Box(0, 0, 5, 1), Box(0, 1, 3, 2)), {{0, 2}})},
      {"alternate fill leaves the inner square open",
       {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}, {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}},
       Minus(Box(0, 0, 8, 8), Box(2, 2, 6, 6))},
      {"wholly outside", {{20, 20}, {30, 20}, {30, 30}}, {}},
  };
  for (const PolygonCase& c : cases) {
    Canvas canvas(10, 10);
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(Polygon(canvas.dc, c.points.data(), int(c.points.size()))) << c.name;
    EXPECT_EQ(Painted(canvas.image), c.expected) << c.name;
  }
}

TEST(Polygons, OutlineClosesThePolygon) {
  Canvas canvas(8, 8);
  SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
  const POINT points[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  Polygon(canvas.dc, points, 4);
  EXPECT_EQ(Painted(canvas.image), Minus(Box(1, 1, 6, 5), Box(2, 2, 5, 4)));
}

TEST(Polygons, FewerThanTwoPointsDrawNothing) {
  Canvas canvas(8, 8);
  const POINT one[] = {{3, 3}};
  EXPECT_FALSE(Polygon(canvas.dc, one, 1));
  EXPECT_FALSE(Polygon(canvas.dc, one, 0));
  EXPECT_FALSE(Polygon(canvas.dc, nullptr, 3));
  EXPECT_FALSE(Polyline(canvas.dc, one, 1));
  EXPECT_TRUE(Painted(canvas.image).empty());
}

TEST(FillRect, FillsHalfOpenRectWithTheGivenBrushOnly) {
  Canvas canvas(8, 8);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT r{1, 2, 4, 6};
  EXPECT_EQ(FillRect(canvas.dc, &r, red), 1);
  EXPECT_EQ(OfColour(canvas.image, 0xFF0000), Box(1, 2, 4, 6));
  EXPECT_EQ(Painted(canvas.image), Box(1, 2, 4, 6));
  RECT all{0, 0, 8, 8};
  FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
  EXPECT_EQ(Painted(canvas.image), Box(1, 2, 4, 6));  // a null brush paints nothing
  DeleteObject(red);
}

TEST(FillRect, IgnoresRop2) {
  for (int rop : {R2_XORPEN, R2_NOP, R2_NOT, R2_BLACK}) {
    Canvas canvas(8, 8);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SetROP2(canvas.dc, rop);
    RECT r{2, 2, 5, 5};
    FillRect(canvas.dc, &r, red);
    EXPECT_EQ(OfColour(canvas.image, 0xFF0000), Box(2, 2, 5, 5)) << rop;
    EXPECT_EQ(Painted(canvas.image), Box(2, 2, 5, 5)) << rop;
    DeleteObject(red);
  }
}

// What falls outside the image is left out, whichever edge it crosses.
TEST(FillRect, KeepsToTheImage) {
  const struct {
    RECT r;
    PixelSet filled;
  } cases[] = {
      {{-3, 2, 3, 5}, Box(0, 2, 3, 5)},
      {{5, -4, 12, 3}, Box(5, 0, 8, 3)},
      {{-9, -9, 99, 99}, Box(0, 0, 8, 8)},
      {{2, 6, 4, 30}, Box(2, 6, 4, 8)},
      {{8, 0, 12, 8}, {}},
      {{-5, -5, 0, 0}, {}},
  };
  for (const auto& c : cases) {
    Canvas canvas(8, 8);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    EXPECT_EQ(FillRect(canvas.dc, &c.r, red), 1);
    EXPECT_EQ(Painted(canvas.image), c.filled) << c.r.left << "," << c.r.top;
    DeleteObject(red);
  }
}

// A fill lands between the shapes drawn before and after it, as drawn.
TEST(FillRect, KeepsItsPlaceAmongShapes) {
  Canvas canvas(8, 8);
  SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
  Rectangle(canvas.dc, 0, 0, 8, 8);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT r{2, 2, 6, 6};
  FillRect(canvas.dc, &r, red);
  SelectObject(canvas.dc, GetStockObject(NULL_PEN));
  Rectangle(canvas.dc, 4, 4, 8, 8);
  EXPECT_EQ(OfColour(canvas.image, 0xFF0000), Minus(Box(2, 2, 6, 6), Box(4, 4, 6, 6)));
  EXPECT_EQ(OfColour(canvas.image, 0x000000),
            Minus(Box(0, 0, 8, 8), OfColour(canvas.image, 0xFF0000)));
  DeleteObject(red);
}

TEST(Drawing, MemoryContextWithoutBitmapShowsNothing) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1);
  MoveToEx(dc, 0, 0, nullptr);
  EXPECT_TRUE(LineTo(dc, 5, 5));
  RECT r{0, 0, 4, 4};
  EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
  SelectObject(dc, bitmap);
  Canvas canvas(4, 4);
  BitBlt(canvas.dc, 0, 0, 4, 4, dc, 0, 0, SRCCOPY);
  // A new bitmap is black and nothing drawn earlier reached it.
  EXPECT_EQ(OfColour(canvas.image, 0x000000), Box(0, 0, 4, 4));
  DeleteDC(dc);
  DeleteObject(bitmap);
}

}  // namespace
