// BitBlt, StretchBlt and the colour-key blit on small surfaces.
#include "gdi/gdi.h"
#include "pixels.h"

#include <gtest/gtest.h>

namespace {

// Checks the blits pixel by pixel on small canvases: plain and combining copies, clipping,
// stretching, colour keys, and a memory context with its own bitmap. Each test fills a source,
// usually with Distinct so that a pixel's colour tells its column and row, blits it onto a
// destination, and compares the result with pixel sets or with a rule worked out again in the
// test. Distinct's red repeats only after 32 columns, because the byte wraps (column 7 gives 290,
// stored as 34), so the small canvases here have no two pixels alike. Its blue stays 100, so it
// never equals the grey 0x808080 used as untouched background.
QRgb Distinct(int x, int y) { return qRgb(x * 40 + 10, y * 40 + 10, 100); }

void FillDistinct(Canvas& c) {
  for (int y = 0; y < c.image.height(); ++y)
    for (int x = 0; x < c.image.width(); ++x) c.image.setPixel(x, y, Distinct(x, y));
}

struct OpCase {
  const char* name;
  DWORD rop;
  // Worked out per byte: for SRCAND, 5A & 99 = 18, 0F & 66 = 06 and F0 & 33 = 30, hence 0x180630.
  QRgb expected;  // source 0x5A0FF0 onto destination 0x996633
};

TEST(BitBlt, RasterOperations) {
  const OpCase cases[] = {
      {"SRCCOPY", SRCCOPY, 0x5A0FF0},
      {"SRCAND", SRCAND, 0x180630},
      {"SRCPAINT", SRCPAINT, 0xDB6FF3},
      {"SRCINVERT", SRCINVERT, 0xC369C3},
      {"other codes copy", 0x00BB0226, 0x5A0FF0},
  };
  for (const OpCase& c : cases) {
    Canvas src(2, 2, 0x5A0FF0), dst(3, 3, 0x996633);
    EXPECT_TRUE(BitBlt(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, c.rop)) << c.name;
    EXPECT_EQ(OfColour(dst.image, c.expected), Box(1, 1, 3, 3)) << c.name;
    EXPECT_EQ(dst.image.pixel(2, 2) >> 24, 0xFFu) << c.name;  // alpha byte stays full
  }
}

TEST(BitBlt, WhiteSourceAndLeavesTheBase) {
  Canvas src(6, 6, 0xFFFFFF), dst(6, 6);
  FillDistinct(dst);
  // A deep copy shares no pixels with the destination, so the blits cannot alter the picture they
  // are compared with.
  const QImage before = dst.image.copy();
  BitBlt(dst.dc, 0, 0, 6, 6, src.dc, 0, 0, SRCAND);
  EXPECT_EQ(dst.image, before);
  // Black is the neutral source for OR as white is for AND. The destination still holds the base
  // here, so both checks use the same reference.
  Canvas black(6, 6, 0x000000);
  BitBlt(dst.dc, 0, 0, 6, 6, black.dc, 0, 0, SRCPAINT);
  EXPECT_EQ(dst.image, before);
}

struct ClipCase {
  const char* name;
  int x, y, w, h, sx, sy;
  PixelSet changed;  // destination pixels that receive source pixels
  // The offset is the destination origin minus the source origin. For "source left and above" it
  // is 1 - (-3) = 4 and 1 - (-2) = 3: source pixel (0, 0) lands on (4, 3), and the 4x4 rectangle
  // ends at 5, which leaves one column and two rows.
  int dx, dy;        // source = destination - (dx, dy)
};

TEST(BitBlt, ClipsBothRectangles) {
  const ClipCase cases[] = {
      {"destination left and above", -2, -2, 4, 4, 0, 0, Box(0, 0, 2, 2), -2, -2},
      {"destination right and below", 4, 5, 4, 4, 0, 0, Box(4, 5, 6, 6), 4, 5},
      {"source right and below", 1, 1, 4, 4, 2, 2, Box(1, 1, 3, 3), -1, -1},
      {"source left and above", 1, 1, 4, 4, -3, -2, Box(4, 3, 5, 5), 4, 3},
      {"wholly outside", 7, 0, 4, 4, 0, 0, {}, 0, 0},
  };
  for (const ClipCase& c : cases) {
    Canvas src(4, 4), dst(6, 6, 0x808080);
    FillDistinct(src);
    // A rectangle clipped away to nothing still counts as success.
    EXPECT_TRUE(BitBlt(dst.dc, c.x, c.y, c.w, c.h, src.dc, c.sx, c.sy, SRCCOPY)) << c.name;
    // Comparing whole sets catches stray writes outside the clipped area as well as missing ones.
    EXPECT_EQ(Painted(dst.image, 0x808080), c.changed) << c.name;
    for (const Pixel& p : c.changed)
      EXPECT_EQ(dst.image.pixel(p.first, p.second), Distinct(p.first - c.dx, p.second - c.dy))
          << c.name;
  }
}

TEST(BitBlt, OverlappingCopyWithinOneImage) {
  Canvas c(8, 1);
  FillDistinct(c);
  BitBlt(c.dc, 2, 0, 5, 1, c.dc, 0, 0, SRCCOPY);
  // Columns 0 to 4 land on 2 to 6. A plain left-to-right copy would read columns it had already
  // overwritten and give 0 1 0 1 0 1 0 7.
  const int source[8] = {0, 1, 0, 1, 2, 3, 4, 7};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(c.image.pixel(x, 0), Distinct(source[x], 0)) << x;
}

TEST(StretchBlt, NearestNeighbour) {
  Canvas src(4, 4), grow(8, 8), shrink(2, 2);
  FillDistinct(src);
  StretchBlt(grow.dc, 0, 0, 8, 8, src.dc, 0, 0, 4, 4, SRCCOPY);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(grow.image.pixel(x, y), Distinct(x / 2, y / 2));
  // Shrinking takes the first pixel of each 2x2 block, not an average: destination column 1 reads
  // source column 1 * 4 / 2 = 2.
  StretchBlt(shrink.dc, 0, 0, 2, 2, src.dc, 0, 0, 4, 4, SRCCOPY);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(shrink.image.pixel(x, y), Distinct(2 * x, 2 * y));
  // A negative width is refused, not mirrored, and so is an empty source rectangle.
  EXPECT_FALSE(StretchBlt(grow.dc, 0, 0, -8, 8, src.dc, 0, 0, 4, 4, SRCCOPY));
  EXPECT_FALSE(StretchBlt(grow.dc, 0, 0, 8, 8, src.dc, 0, 0, 4, 0, SRCCOPY));
}

// A stretched source rectangle reaching past both sides of its image:
// the destination columns without a source column stay as they were,
// whatever the operation.
TEST(StretchBlt, ColumnsWithoutASourceColumnStayAsTheyWere) {
  constexpr QRgb kUnder = 0x5A0FF0;
  for (const DWORD rop : {DWORD(SRCCOPY), DWORD(SRCINVERT)}) {
    Canvas src(4, 4), dst(12, 4, kUnder);
    FillDistinct(src);
    StretchBlt(dst.dc, 0, 0, 12, 4, src.dc, -2, 0, 8, 4, rop);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 12; ++x) {
        // The division comes before the shift, on a value that is never negative, so it rounds
        // down. Columns 0 to 2 map to -2, -2, -1 and columns 9 to 11 to 4, 4, 5, all off the
        // source; only columns 3 to 8 receive pixels.
        const int sx = -2 + x * 8 / 12;
        QRgb expected = kUnder;
        if (sx >= 0 && sx < 4)
          expected =
              rop == SRCCOPY ? Distinct(sx, y) & 0xFFFFFF : (kUnder ^ Distinct(sx, y)) & 0xFFFFFF;
        // The mask drops the alpha byte, which kUnder does not carry.
        EXPECT_EQ(dst.image.pixel(x, y) & 0xFFFFFF, expected) << rop << " " << x << "," << y;
      }
  }
}

struct KeyCase {
  const char* name;
  COLORREF key;
  // The key again in QRgb order, since a COLORREF keeps red in its low byte.
  QRgb keyRgb;
};

TEST(TransparentImage, KeyPixelsLeaveTheDestination) {
  const KeyCase cases[] = {{"white", RGB(255, 255, 255), 0xFFFFFF},
                           {"green", RGB(0, 255, 0), 0x00FF00}};
  for (const KeyCase& c : cases) {
    Canvas src(4, 4), dst(8, 8, 0x808080);
    FillDistinct(src);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        if ((x + y) % 2 == 0) src.image.setPixel(x, y, c.keyRgb);
    // Pixel (1, 0) has an odd coordinate sum, so the loop above left it unkeyed; the key must
    // match exactly for a pixel to be skipped.
    src.image.setPixel(1, 0, c.keyRgb ^ 0x000100);  // one step off the key is copied
    EXPECT_TRUE(TransparentImage(dst.dc, 2, 2, 4, 4, src.dc, 0, 0, 4, 4, c.key)) << c.name;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
        // The blit's offset (2, 2) is even, so destination and source coordinates have the same
        // parity and the odd sums are the copied pixels.
        QRgb expected = inside && (x + y) % 2 != 0 ? src.image.pixel(x - 2, y - 2) : 0xFF808080;
        EXPECT_EQ(dst.image.pixel(x, y), expected) << c.name << " " << x << "," << y;
      }
  }
}

TEST(TransparentImage, StretchesWithTheKey) {
  Canvas src(2, 2, 0x00FF00), dst(4, 4, 0x808080);
  src.image.setPixel(1, 1, qRgb(1, 2, 3));
  TransparentBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, RGB(0, 255, 0));
  // Source pixel (1, 1) doubles to columns and rows 2 and 3; the other three source pixels are the
  // key and paint nothing.
  EXPECT_EQ(OfColour(dst.image, 0x010203), Box(2, 2, 4, 4));
  EXPECT_EQ(Painted(dst.image, 0x808080), Box(2, 2, 4, 4));
}

// Rows long enough for the vector loops (groups of 32 pixels, then a
// tail), placed one pixel off so that no group starts aligned: every
// pixel must come out as the one-pixel rule says. Some groups hold only
// the key, some one pixel that is not, some a mix.
TEST(Blits, WideRowsMatchThePixelRule) {
  // 101 is three groups of 32 and a tail of 5. The destination is two columns wider, so a write
  // past either end of a row shows up in column 0 or 102.
  constexpr int kWidth = 101, kHeight = 3;
  constexpr QRgb kKey = 0xFFFFFF, kUnder = 0x5A0FF0;
  const auto source = [](int x, int y) -> QRgb {
    if (y == 0) return x == 40 ? 0x010203 : kKey;     // one pixel in a group of the key
    if (y == 1) return x % 3 == 0 ? kKey : 0x996633;  // mixed everywhere
    return x < 64 ? kKey : qRgb(x, 2 * x, 255 - x);   // two groups of the key, then colours
  };
  struct OpCase {
    const char* name;
    DWORD rop;
    bool keyed;
  } cases[] = {{"key", 0, true},
               {"SRCCOPY", SRCCOPY, false},
               {"SRCAND", SRCAND, false},
               {"SRCPAINT", SRCPAINT, false},
               {"SRCINVERT", SRCINVERT, false}};
  for (const OpCase& c : cases) {
    Canvas src(kWidth, kHeight), dst(kWidth + 2, kHeight, kUnder);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) src.image.setPixel(x, y, source(x, y));
    if (c.keyed)
      TransparentImage(dst.dc, 1, 0, kWidth, kHeight, src.dc, 0, 0, kWidth, kHeight,
                       RGB(255, 255, 255));
    else
      BitBlt(dst.dc, 1, 0, kWidth, kHeight, src.dc, 0, 0, c.rop);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth + 2; ++x) {
        QRgb expected = kUnder;
        if (x >= 1 && x <= kWidth) {
          const QRgb p = source(x - 1, y) & 0xFFFFFF;
          // The keyed case carries rop 0 and so reaches the default branch, where c.keyed
          // separates it from SRCCOPY.
          switch (c.rop) {
            case SRCAND:
              expected = kUnder & p;
              break;
            case SRCPAINT:
              expected = kUnder | p;
              break;
            case SRCINVERT:
              expected = kUnder ^ p;
              break;
            default:
              expected = c.keyed && p == kKey ? kUnder : p;
          }
        }
        EXPECT_EQ(dst.image.pixel(x, y) & 0xFFFFFF, expected) << c.name << " " << x << "," << y;
      }
  }
}

TEST(Blits, MemoryContextsAndBitmaps) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 5, 5);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT r{1, 1, 3, 4};
  FillRect(dc, &r, red);
  Canvas out(5, 5, 0xFFFFFF);
  BitBlt(out.dc, 0, 0, 5, 5, dc, 0, 0, SRCCOPY);
  EXPECT_EQ(OfColour(out.image, 0xFF0000), Box(1, 1, 3, 4));
  // The pixels FillRect did not touch are expected black, so this also checks that a new bitmap
  // starts out black.
  EXPECT_EQ(OfColour(out.image, 0x000000), Minus(Box(0, 0, 5, 5), Box(1, 1, 3, 4)));
  // The bitmap is selected out before the context and then the bitmap are deleted, so it is never
  // deleted while in use. The brush was only passed to FillRect and needs no such step.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  DeleteObject(red);
}

}  // namespace
