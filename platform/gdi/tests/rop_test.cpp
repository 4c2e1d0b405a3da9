// SetROP2: every code on one pixel, and xor drawing undone by itself.
#include "gdi/gdi.h"
#include "gdi/select_guard.h"
#include "pixels.h"

#include <gtest/gtest.h>

namespace {

// Pen P = RGB 0x996633 over destination D = RGB 0x5A0FF0, results by hand.
struct RopCase {
  int rop;
  QRgb expected;
};

// Every code starts from a fresh canvas, since a canvas keeps the mode and pixels of the previous
// case.
TEST(Rop2, AllSixteenCodesOnAPenPixel) {
  // The mix is bitwise in each channel. R2_MASKNOTPEN is ~P & D: 0x6699CC & 0x5A0FF0 = 0x4209C0.
  const RopCase cases[] = {
      {R2_BLACK, 0x000000},      {R2_NOTMERGEPEN, 0x24900C}, {R2_MASKNOTPEN, 0x4209C0},
      {R2_NOTCOPYPEN, 0x6699CC}, {R2_MASKPENNOT, 0x816003},  {R2_NOT, 0xA5F00F},
      {R2_XORPEN, 0xC369C3},     {R2_NOTMASKPEN, 0xE7F9CF},  {R2_MASKPEN, 0x180630},
      {R2_NOTXORPEN, 0x3C963C},  {R2_NOP, 0x5A0FF0},         {R2_MERGENOTPEN, 0x7E9FFC},
      {R2_COPYPEN, 0x996633},    {R2_MERGEPENNOT, 0xBDF63F}, {R2_MERGEPEN, 0xDB6FF3},
      {R2_WHITE, 0xFFFFFF},
  };
  for (const RopCase& c : cases) {
    Canvas canvas(4, 3, 0x5A0FF0);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x99, 0x66, 0x33));
    {
      SelectGuard guard(canvas.dc, pen);
      // SetROP2 returns the mode it replaces, so this also pins the default of a new context.
      EXPECT_EQ(SetROP2(canvas.dc, c.rop), R2_COPYPEN);
      MoveToEx(canvas.dc, 1, 1, nullptr);
      // The end pixel is left out, so this line covers (1,1) alone.
      LineTo(canvas.dc, 2, 1);
    }
    // pixel() returns alpha too, so even R2_BLACK and R2_NOT must leave the pixel opaque.
    EXPECT_EQ(canvas.image.pixel(1, 1), 0xFF000000 | c.expected) << "rop " << c.rop;
    // R2_NOP gives back the destination colour, so no pixel counts as painted.
    const PixelSet changed = c.expected == 0x5A0FF0 ? PixelSet{} : PixelSet{{1, 1}};
    EXPECT_EQ(Painted(canvas.image, 0x5A0FF0), changed) << "rop " << c.rop;
    DeleteObject(pen);
  }
}

TEST(Rop2, AppliesToBrushInteriors) {
  // Brush P = RGB 0x996633 masked onto D = RGB 0x5A0FF0 gives 0x180630.
  enum Shape { kRectangle, kEllipse, kPolygon };
  for (Shape shape : {kRectangle, kEllipse, kPolygon}) {
    Canvas canvas(12, 12, 0x5A0FF0);
    HBRUSH brush = CreateSolidBrush(RGB(0x99, 0x66, 0x33));
    {
      SelectGuard brushGuard(canvas.dc, brush);
      // Without an outline, the pixels tested can only come from the brush.
      SelectGuard penGuard(canvas.dc, GetStockObject(NULL_PEN));
      SetROP2(canvas.dc, R2_MASKPEN);
      const POINT square[] = {{1, 1}, {11, 1}, {11, 11}, {1, 11}};
      if (shape == kRectangle) Rectangle(canvas.dc, 1, 1, 11, 11);
      if (shape == kEllipse) Ellipse(canvas.dc, 1, 1, 11, 11);
      if (shape == kPolygon) Polygon(canvas.dc, square, 4);
    }
    // (5,5) lies inside all three shapes and (0,0) outside them.
    EXPECT_EQ(canvas.At(5, 5), 0x180630u) << shape;
    EXPECT_EQ(canvas.At(0, 0), 0x5A0FF0u) << shape;
    DeleteObject(brush);
  }
}

// Valid codes run from 1 to 16, so 0 and 17 sit just past each end. A refusal returns 0 and keeps
// the current mode.
TEST(Rop2, RefusesUnknownCodes) {
  Canvas canvas(2, 2);
  EXPECT_EQ(SetROP2(canvas.dc, 0), 0);
  EXPECT_EQ(SetROP2(canvas.dc, 17), 0);
  EXPECT_EQ(GetROP2(canvas.dc), R2_COPYPEN);
}

// Since D ^ P ^ P = D, a second identical pass cancels the first, even where shapes overlap,
// provided both passes touch the same pixels equally often.
TEST(Rop2, XorTwiceRestoresTheImage) {
  Canvas canvas(24, 24);
  // Red follows x and green follows y, so every pixel has its own colour. The largest values, 230
  // and 31 * 8 = 248, fit a byte.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) canvas.image.setPixel(x, y, qRgb(x * 10, y * 10, (x ^ y) * 8));
  const QImage before = canvas.image.copy();
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(0x12, 0xF0, 0x77));
  HBRUSH brush = CreateSolidBrush(RGB(0x80, 0x08, 0xC3));
  HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
  HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
  SetROP2(canvas.dc, R2_XORPEN);
  const POINT star[] = {{2, 2}, {20, 5}, {4, 20}, {12, 1}, {21, 21}};
  auto drawAll = [&] {
    MoveToEx(canvas.dc, 1, 22, nullptr);
    LineTo(canvas.dc, 22, 3);
    Polyline(canvas.dc, star, 5);
    Polygon(canvas.dc, star, 5);
    Ellipse(canvas.dc, 3, 3, 15, 12);
    Rectangle(canvas.dc, 8, 9, 19, 18);
  };
  drawAll();
  // Without this check, drawing nothing at all would pass.
  EXPECT_NE(canvas.image, before);
  drawAll();
  ASSERT_EQ(canvas.image.sizeInBytes(), before.sizeInBytes());
  // Comparing raw bytes covers alpha as well; the size check above keeps memcmp within both
  // buffers.
  EXPECT_EQ(0, memcmp(canvas.image.constBits(), before.constBits(), size_t(before.sizeInBytes())));
  // The old tools go back first, because a GDI object must not be deleted while selected.
  SelectObject(canvas.dc, oldPen);
  SelectObject(canvas.dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

}  // namespace
