// 8x8 1-bit pattern brushes: rows stored bottom-up, bit 7 leftmost, bit 0
// painted in table colour 0 (white) and bit 1 in colour 1; the pattern is
// tiled from the device origin whatever the rectangle's corner.
#include "gdi/gdi.h"
#include "gdi/select_guard.h"
#include "pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Header, two colours and eight rows of 4 bytes: 40 + 8 + 32 bytes.
std::vector<uint8_t> HatchDib(const uint8_t rowsBottomUp[8], COLORREF colour) {
  BITMAPINFOHEADER h{40, 8, 8, 1, 1, BI_RGB, 0, 0, 0, 2, 2};
  std::vector<uint8_t> dib(80, 0);
  std::memcpy(dib.data(), &h, 40);
  const uint8_t table[8] = {
      255, 255, 255, 0, GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
  std::memcpy(dib.data() + 40, table, 8);
  for (int r = 0; r < 8; ++r) dib[size_t(48 + 4 * r)] = rowsBottomUp[r];
  return dib;
}

struct HatchCase {
  const char* name;
  uint8_t rows[8];
  std::function<bool(int x, int y)> onLine;  // device coordinates
};

TEST(PatternBrush, HatchLinesLieOnDeviceRowsAndColumns) {
  const HatchCase cases[] = {
      // The bottom row (first stored) is pattern row 7: device rows 7, 15...
      {"horizontal", {0xFF, 0, 0, 0, 0, 0, 0, 0}, [](int, int y) { return y % 8 == 7; }},
      // Bit 4 is the fourth pixel from the left: device columns 3, 11...
      {"vertical",
       {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10},
       [](int x, int) { return x % 8 == 3; }},
      {"cross",
       {0xFF, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10},
       [](int x, int y) { return y % 8 == 7 || x % 8 == 3; }},
  };
  const RECT area{3, 2, 21, 19};
  for (const HatchCase& c : cases) {
    Canvas canvas(24, 24, 0x808080);
    std::vector<uint8_t> dib = HatchDib(c.rows, RGB(0, 0, 255));
    HBRUSH brush = CreateDIBPatternBrushPt(dib.data(), DIB_RGB_COLORS);
    ASSERT_NE(brush, nullptr) << c.name;
    FillRect(canvas.dc, &area, brush);
    PixelSet lines, background;
    for (const Pixel& p : Box(area.left, area.top, area.right, area.bottom))
      (c.onLine(p.first, p.second) ? lines : background).insert(p);
    EXPECT_EQ(OfColour(canvas.image, 0x0000FF), lines) << c.name;
    EXPECT_EQ(OfColour(canvas.image, 0xFFFFFF), background) << c.name;  // both colours opaque
    EXPECT_EQ(Painted(canvas.image, 0x808080), Box(3, 2, 21, 19)) << c.name;
    DeleteObject(brush);
  }
}

TEST(PatternBrush, FillsPolygonInteriorsAlignedToTheOrigin) {
  const uint8_t rows[8] = {0xFF, 0, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> dib = HatchDib(rows, RGB(255, 0, 0));
  HBRUSH brush = CreateDIBPatternBrushPt(dib.data(), DIB_RGB_COLORS);
  Canvas canvas(20, 20, 0x808080);
  {
    SelectGuard brushGuard(canvas.dc, brush);
    SelectGuard penGuard(canvas.dc, GetStockObject(NULL_PEN));
    const POINT square[] = {{5, 5}, {17, 5}, {17, 17}, {5, 17}};
    Polygon(canvas.dc, square, 4);
  }
  EXPECT_EQ(OfColour(canvas.image, 0xFF0000), Unite(Box(5, 7, 17, 8), Box(5, 15, 17, 16)));
  EXPECT_EQ(Painted(canvas.image, 0x808080), Box(5, 5, 17, 17));
  EXPECT_TRUE(DeleteObject(brush));
}

// Symbols make a new pen and brush at every draw. The layer leaves the
// painter's tools alone when the new ones look like the last, and must
// apply every one that differs, whatever its handle.
TEST(PatternBrush, ToolsMadeAtEveryDrawPaintTheirOwnLook) {
  const uint8_t full[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  enum Kind { kSolid, kHollow, kPattern };
  const struct {
    COLORREF pen;
    Kind kind;
    COLORREF colour;
    QRgb inside;
  } steps[] = {
      {RGB(0, 0, 0), kSolid, RGB(255, 0, 0), 0xFF0000},
      {RGB(0, 0, 0), kSolid, RGB(255, 0, 0), 0xFF0000},  // an equal new brush
      {RGB(255, 0, 0), kSolid, RGB(0, 0, 255), 0x0000FF},
      {RGB(255, 0, 0), kHollow, 0, 0x808080},
      {RGB(0, 0, 255), kPattern, RGB(0, 255, 0), 0x00FF00},
      {RGB(0, 0, 255), kPattern, RGB(0, 0, 255), 0x0000FF},  // another texture
      {RGB(0, 0, 255), kSolid, RGB(0, 0, 255), 0x0000FF},
  };
  Canvas canvas(8 * int(std::size(steps)), 8, 0x808080);
  int x = 0;
  for (const auto& step : steps) {
    HGDIOBJ pen = CreatePen(PS_SOLID, 1, step.pen);
    std::vector<uint8_t> dib = HatchDib(full, step.colour);
    HGDIOBJ brush = step.kind == kSolid    ? CreateSolidBrush(step.colour)
                    : step.kind == kHollow ? GetStockObject(NULL_BRUSH)
                                           : CreateDIBPatternBrushPt(dib.data(), DIB_RGB_COLORS);
    {
      SelectGuard penGuard(canvas.dc, pen), brushGuard(canvas.dc, brush);
      Rectangle(canvas.dc, x, 0, x + 8, 8);
    }
    DeleteObject(brush);
    DeleteObject(pen);
    const QRgb outline = qRgb(GetRValue(step.pen), GetGValue(step.pen), GetBValue(step.pen));
    EXPECT_EQ(canvas.At(x, 3), outline & 0xFFFFFF) << x;
    EXPECT_EQ(canvas.At(x + 3, 3), step.inside) << x;
    x += 8;
  }
}

TEST(PatternBrush, RefusesMalformedHeaders) {
  const uint8_t rows[8] = {};
  std::vector<uint8_t> good = HatchDib(rows, 0);
  struct Fault {
    const char* name;
    size_t offset;
    uint32_t value;
    size_t bytes;
  } faults[] = {{"header size", 0, 12, 4},
                {"planes", 12, 2, 2},
                {"bit count", 14, 4, 2},
                {"compression", 16, 1, 4},
                {"colours past the table", 32, 3, 4},
                {"width", 4, 0, 4}};
  for (const Fault& f : faults) {
    std::vector<uint8_t> dib = good;
    std::memcpy(dib.data() + f.offset, &f.value, f.bytes);
    EXPECT_EQ(CreateDIBPatternBrushPt(dib.data(), DIB_RGB_COLORS), nullptr) << f.name;
  }
  EXPECT_EQ(CreateDIBPatternBrushPt(nullptr, DIB_RGB_COLORS), nullptr);
  EXPECT_EQ(CreateDIBPatternBrushPt(good.data(), 1), nullptr);
}

}  // namespace
