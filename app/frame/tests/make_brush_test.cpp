// Brush records become brushes: solid, the stock null brush, or a pattern
// from a packed bitmap; anything else none.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame/make_brush.h"
#include "pixels.h"

namespace {

// An 8x8 1-bit packed bitmap: header, colours 0 (white) and 1 (`ink`), and
// eight rows of 4 bytes stored bottom-up, bit 7 leftmost.
std::vector<uint8_t> PackedPattern(const uint8_t rowsTopDown[8], COLORREF ink) {
  BITMAPINFOHEADER header{40, 8, 8, 1, 1, BI_RGB, 0, 0, 0, 2, 2};
  std::vector<uint8_t> dib(80, 0);
  std::memcpy(dib.data(), &header, 40);
  const uint8_t table[8] = {255, 255, 255, 0, GetBValue(ink), GetGValue(ink), GetRValue(ink), 0};
  std::memcpy(dib.data() + 40, table, 8);
  for (int row = 0; row < 8; ++row) dib[size_t(48 + 4 * (7 - row))] = rowsTopDown[row];
  return dib;
}

TEST(MakeBrushFromLogBrush, SolidNullAndPatternBrushesPaintWhatTheRecordSays) {
  const uint8_t rows[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};  // a cross
  std::vector<uint8_t> dib = PackedPattern(rows, RGB(0, 0, 255));
  PixelSet cross;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (rows[y % 8] & (0x80 >> (x % 8))) cross.insert({x, y});

  const LOGBRUSH solid{BS_SOLID, RGB(10, 200, 30), 0};
  const LOGBRUSH hollow{BS_NULL, RGB(10, 200, 30), 0};
  const LOGBRUSH pattern{BS_DIBPATTERNPT, DIB_RGB_COLORS, reinterpret_cast<uintptr_t>(dib.data())};
  struct Case {
    const char* name;
    const LOGBRUSH* record;
    QRgb colour;        // what the fill paints
    PixelSet expected;  // where, on a grey 16x16 canvas
  } cases[] = {
      {"solid", &solid, 0x0AC81E, Box(0, 0, 16, 16)},
      {"null", &hollow, 0x0AC81E, {}},
      {"pattern", &pattern, 0x0000FF, cross},
  };
  for (const Case& c : cases) {
    HBRUSH brush = MakeBrushFromLogBrush(c.record);
    ASSERT_NE(brush, nullptr) << c.name;
    Canvas canvas(16, 16, 0x808080);
    const RECT all{0, 0, 16, 16};
    FillRect(canvas.dc, &all, brush);
    EXPECT_EQ(OfColour(canvas.image, c.colour), c.expected) << c.name;
    if (c.record == &pattern) {  // the rest of the pattern is its white
      EXPECT_EQ(OfColour(canvas.image, 0xFFFFFF), Minus(Box(0, 0, 16, 16), cross));
    }
    DeleteObject(brush);
  }
  EXPECT_EQ(MakeBrushFromLogBrush(&hollow), GetStockObject(NULL_BRUSH));
}

TEST(MakeBrushFromLogBrush, OtherStylesAndNoRecordGiveNoBrush) {
  const uint8_t rows[8] = {0xFF, 0, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> dib = PackedPattern(rows, RGB(255, 0, 0));
  const auto packed = reinterpret_cast<uintptr_t>(dib.data());
  const LOGBRUSH records[] = {
      {2, RGB(1, 2, 3), 0},          // hatched
      {3, RGB(1, 2, 3), packed},     // a pattern from a bitmap handle
      {5, RGB(1, 2, 3), packed},     // a pattern from a bitmap in memory
      {BS_DIBPATTERNPT, 1, packed},  // palette indexes
      {7, 0, 0},
  };
  for (const LOGBRUSH& record : records)
    EXPECT_EQ(MakeBrushFromLogBrush(&record), nullptr) << record.lbStyle << " " << record.lbColor;
  EXPECT_EQ(MakeBrushFromLogBrush(nullptr), nullptr);
}

}  // namespace
