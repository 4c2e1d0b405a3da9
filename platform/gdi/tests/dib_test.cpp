// StretchDIBits: 8-bit images with a colour table, 24- and 32-bit images,
// both row orders, 4-byte row padding, stretching and refused headers.
#include "gdi/gdi.h"
#include "pixels.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Dib8 {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};

const RGBQUAD kTable[4] = {
    {0x10, 0x20, 0x30, 0}, {0x40, 0x50, 0x60, 0}, {0x70, 0x80, 0x90, 0}, {0xA0, 0xB0, 0xC0, 0}};
// RGB of the table entries above (stored blue, green, red).
const QRgb kRgb[4] = {0x302010, 0x605040, 0x908070, 0xC0B0A0};

Dib8 Header8(int width, int height, DWORD used) {
  Dib8 d{};
  d.header = BITMAPINFOHEADER{40, width, height, 1, 8, BI_RGB, 0, 0, 0, used, 0};
  std::memcpy(d.colours, kTable, sizeof kTable);
  return d;
}

const BITMAPINFO* Info(const Dib8& d) { return reinterpret_cast<const BITMAPINFO*>(&d); }

// Three indexes a row and one padding byte: rows are 4-byte aligned.
const uint8_t kRows8[] = {0, 1, 2, 0xEE, 3, 2, 1, 0xEE};

void ExpectIndexes(const Canvas& c, int x0, int y0, const int (&rows)[2][3], int scale = 1) {
  for (int y = 0; y < 2 * scale; ++y)
    for (int x = 0; x < 3 * scale; ++x)
      EXPECT_EQ(c.At(x0 + x, y0 + y), kRgb[rows[y / scale][x / scale]]) << x << "," << y;
}

TEST(StretchDIBits, TopDown8Bit) {
  Canvas c(6, 5);
  Dib8 d = Header8(3, -2, 4);
  EXPECT_EQ(StretchDIBits(c.dc, 1, 1, 3, 2, 0, 0, 3, 2, kRows8, Info(d), DIB_RGB_COLORS, SRCCOPY),
            2);
  const int rows[2][3] = {{0, 1, 2}, {3, 2, 1}};
  ExpectIndexes(c, 1, 1, rows);
  EXPECT_EQ(Painted(c.image), Box(1, 1, 4, 3));
}

TEST(StretchDIBits, BottomUp8BitStartsWithTheLastRow) {
  Canvas c(6, 5);
  Dib8 d = Header8(3, 2, 0);  // 0 colours used: a full table of 256
  StretchDIBits(c.dc, 0, 0, 3, 2, 0, 0, 3, 2, kRows8, Info(d), DIB_RGB_COLORS, SRCCOPY);
  const int rows[2][3] = {{3, 2, 1}, {0, 1, 2}};
  ExpectIndexes(c, 0, 0, rows);
}

TEST(StretchDIBits, BottomUpSourceRowsCountFromTheBottom) {
  Canvas c(3, 1);
  Dib8 d = Header8(3, 2, 4);
  // Source row 0 of a bottom-up image is its bottom row, stored first.
  StretchDIBits(c.dc, 0, 0, 3, 1, 0, 0, 3, 1, kRows8, Info(d), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(c.At(0, 0), kRgb[0]);
  EXPECT_EQ(c.At(1, 0), kRgb[1]);
  EXPECT_EQ(c.At(2, 0), kRgb[2]);
}

TEST(StretchDIBits, StretchesByNearestNeighbour) {
  Canvas c(6, 4);
  Dib8 d = Header8(3, -2, 4);
  StretchDIBits(c.dc, 0, 0, 6, 4, 0, 0, 3, 2, kRows8, Info(d), DIB_RGB_COLORS, SRCCOPY);
  const int rows[2][3] = {{0, 1, 2}, {3, 2, 1}};
  ExpectIndexes(c, 0, 0, rows, 2);
}

TEST(StretchDIBits, IndexPastTheTableIsBlack) {
  Canvas c(3, 1);
  Dib8 d = Header8(3, -1, 2);
  const uint8_t row[] = {1, 2, 3, 0};
  StretchDIBits(c.dc, 0, 0, 3, 1, 0, 0, 3, 1, row, Info(d), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(c.At(0, 0), kRgb[1]);
  EXPECT_EQ(c.At(1, 0), 0x000000u);
  EXPECT_EQ(c.At(2, 0), 0x000000u);
}

TEST(StretchDIBits, BottomUp24Bit) {
  Canvas c(3, 2);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Nine bytes of blue, green, red and three of padding a row; bottom first.
  const uint8_t rows[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,
                          11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
  EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 3, 2, 0, 0, 3, 2, rows, &info, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(c.At(0, 0), 0x0D0C0Bu);
  EXPECT_EQ(c.At(2, 0), 0x131211u);
  EXPECT_EQ(c.At(0, 1), 0x030201u);
  EXPECT_EQ(c.At(2, 1), 0x090807u);
}

TEST(StretchDIBits, TopDown32BitDrawsOpaqueWhateverItsFourthByte) {
  Canvas c(2, 2);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 2, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  // Blue, green, red and an unused byte a pixel, stretched to two rows.
  const uint8_t row[] = {1, 2, 3, 0, 4, 5, 6, 0x7F};
  EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 2, 2, 0, 0, 2, 1, row, &info, DIB_RGB_COLORS, SRCCOPY), 1);
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(c.image.pixel(0, y), 0xFF030201u) << y;
    EXPECT_EQ(c.image.pixel(1, y), 0xFF060504u) << y;
  }
}

TEST(StretchDIBits, RefusesWhatItCannotDraw) {
  Canvas c(3, 2);
  struct Fault {
    const char* name;
    WORD bits;
    DWORD compression;
    DWORD used;
    UINT usage;
  } faults[] = {{"16 bits", 16, BI_RGB, 0, DIB_RGB_COLORS},
                {"compressed", 8, 1, 0, DIB_RGB_COLORS},
                {"table too long", 8, BI_RGB, 257, DIB_RGB_COLORS},
                {"palette indexes", 8, BI_RGB, 0, 1}};
  for (const Fault& f : faults) {
    Dib8 d = Header8(3, -2, f.used);
    d.header.biBitCount = f.bits;
    d.header.biCompression = f.compression;
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 3, 2, 0, 0, 3, 2, kRows8, Info(d), f.usage, SRCCOPY), 0)
        << f.name;
  }
  EXPECT_TRUE(Painted(c.image).empty());
  Dib8 d = Header8(3, -2, 4);
  EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 3, 2, 0, 0, 3, 2, nullptr, Info(d), DIB_RGB_COLORS, SRCCOPY),
            0);
}

}  // namespace
