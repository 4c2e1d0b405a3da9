// Selection and deletion rules, stock objects, default state, the pen
// description and device capabilities.
#include "gdi/gdi.h"
#include "gdi/select_guard.h"
#include "pixels.h"

#include <gtest/gtest.h>

namespace {

TEST(Objects, NewContextDefaults) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), GetStockObject(DEFAULT_PALETTE));
  // The default bitmap has no stock handle to compare with, so it is checked by being present and,
  // below, by its size of 1 x 1.
  EXPECT_NE(GetCurrentObject(dc, OBJ_BITMAP), nullptr);
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetBkColor(dc), 0xFFFFFFu);
  EXPECT_EQ(GetTextColor(dc), 0x000000u);
  EXPECT_EQ(GetTextAlign(dc), TA_TOP | TA_LEFT);
  BITMAP b{};
  EXPECT_EQ(GetObject(GetCurrentObject(dc, OBJ_BITMAP), sizeof b, &b), int(sizeof b));
  EXPECT_EQ(b.bmWidth, 1);
  EXPECT_EQ(b.bmHeight, 1);
  DeleteDC(dc);
}

TEST(Objects, SettersReturnThePreviousValue) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), 0x000000u);
  // The value returned here is the one set by the line before, which proves that the first call
  // stored its colour and did not just report the old one.
  EXPECT_EQ(SetTextColor(dc, 0), RGB(1, 2, 3));
  EXPECT_EQ(SetBkColor(dc, RGB(9, 8, 7)), 0xFFFFFFu);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(dc, 3), 0);  // unknown mode refused
  // The refused mode 3 left the earlier TRANSPARENT in place, so a return of 0 means that nothing
  // changed.
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN);
  EXPECT_EQ(SetROP2(dc, R2_COPYPEN), R2_XORPEN);
  DeleteDC(dc);
}

TEST(Objects, SelectedObjectsCannotBeDeleted) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));
  EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
  // While a context holds the pen and the brush, DeleteObject answers FALSE and leaves them
  // usable; the swaps below still return the same handles.
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(brush));
  // SelectObject returns the object it displaces. Putting the old pen back therefore both confirms
  // which pen was in use and releases it, and only then can it be deleted.
  EXPECT_EQ(SelectObject(dc, oldPen), pen);
  EXPECT_EQ(SelectObject(dc, oldBrush), brush);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(pen));  // already gone: refused, not touched
  EXPECT_EQ(SelectObject(dc, pen), nullptr);
  DeleteDC(dc);
}

TEST(Objects, AnObjectSelectedInTwoContextsStaysUntilBothRelease) {
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
  SelectObject(a, brush);
  SelectObject(b, brush);
  // This releases the brush from the first context only. The second still holds it, so a single
  // selected flag would not do: the holders have to be told apart or counted.
  SelectObject(a, GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(brush));
  DeleteDC(b);  // deleting a context releases what it held
  EXPECT_TRUE(DeleteObject(brush));
  DeleteDC(a);
}

TEST(Objects, LiveCountFollowsCreationAndDeletion) {
  const int before = GdiLiveObjectCount();
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  EXPECT_EQ(GdiLiveObjectCount(), before + 2);
  // Asking for a stock object does not add to the live count, so callers need not balance it with
  // a deletion.
  GetStockObject(NULL_BRUSH);
  EXPECT_EQ(GdiLiveObjectCount(), before + 2);
  // The new context and its default bitmap stay out of the count as well: it is still before + 2
  // after this call.
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, pen);
  EXPECT_FALSE(DeleteObject(pen));  // still selected: refused, still counted
  EXPECT_EQ(GdiLiveObjectCount(), before + 2);
  // Selecting the stock pen pushes the test's own pen out of the context, which is what lets the
  // deletion below succeed and the count fall back.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(GdiLiveObjectCount(), before);
  DeleteDC(dc);
}

TEST(Objects, StockObjectsSurviveDeletion) {
  for (int index :
       {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_PALETTE}) {
    HGDIOBJ stock = GetStockObject(index);
    ASSERT_NE(stock, nullptr) << index;
    // Deleting a stock object reports success but has no effect: the same index must give the same
    // handle afterwards.
    EXPECT_TRUE(DeleteObject(stock)) << index;
    EXPECT_EQ(GetStockObject(index), stock) << index;
  }
  // A matching handle alone would not prove that the object still works, so the black brush is
  // used after its deletion was accepted. Right and bottom are exclusive: the rectangle 0, 0, 2, 2
  // covers four pixels.
  Canvas canvas(4, 4);
  RECT r{0, 0, 2, 2};
  FillRect(canvas.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(Painted(canvas.image), Box(0, 0, 2, 2));
  // An index with no stock object behind it, below the range or in a gap, gives null and not some
  // default.
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(9), nullptr);
}

TEST(Objects, ABitmapLivesInOneContextAtATime) {
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(a, 3, 3);
  HGDIOBJ defaultBitmap = SelectObject(a, bitmap);
  EXPECT_NE(defaultBitmap, nullptr);
  // Unlike a brush, which two contexts may hold together, a bitmap is refused by the second
  // context while the first has it. The null return also means that b keeps the bitmap it had.
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(SelectObject(a, defaultBitmap), bitmap);
  // Once a has its default bitmap back, b accepts the bitmap and returns its own default one,
  // hence the non-null result.
  EXPECT_NE(SelectObject(b, bitmap), nullptr);
  // Deleting b releases the bitmap without a swap back, so the deletion on the next line is
  // allowed.
  DeleteDC(b);
  EXPECT_TRUE(DeleteObject(bitmap));
  Canvas surface(2, 2);
  HBITMAP other = CreateCompatibleBitmap(a, 2, 2);
  EXPECT_EQ(SelectObject(surface.dc, other), nullptr);  // a window has no bitmap to swap
  DeleteObject(other);
  DeleteDC(a);
}

TEST(Objects, SelectGuardRestoresThePrevious) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(9, 9, 9));
  {
    // The inner scope sets the order: the guard's destructor puts the black pen back before
    // DeleteObject runs. With the guard still alive, that deletion would be refused.
    SelectGuard guard(dc, pen);
    EXPECT_EQ(guard.Previous(), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  }
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(pen));
  DeleteDC(dc);
}

TEST(Objects, CurrentPenDescribesItself) {
  // The reported width is the requested one except for 0, which comes back as 1. Style and colour
  // return unchanged, also for the null pen.
  struct PenCase {
    int style, width;
    COLORREF colour;
    LONG expectedWidth;
  } cases[] = {{PS_SOLID, 4, RGB(10, 20, 30), 4},
               {PS_DASH, 1, RGB(1, 2, 3), 1},
               {PS_SOLID, 0, RGB(0, 0, 0), 1},
               {PS_NULL, 1, 0, 1}};
  HDC dc = CreateCompatibleDC(nullptr);
  for (const PenCase& c : cases) {
    HPEN pen = CreatePen(c.style, c.width, c.colour);
    {
      // The guard ends with this block in each round, so the pen is free again when it is deleted
      // below.
      SelectGuard guard(dc, pen);
      LOGPEN lp{};
      EXPECT_EQ(GetObject(GetCurrentObject(dc, OBJ_PEN), sizeof lp, &lp), int(sizeof lp));
      EXPECT_EQ(lp.lopnStyle, UINT(c.style));
      EXPECT_EQ(lp.lopnWidth.x, c.expectedWidth);
      EXPECT_EQ(lp.lopnColor, c.colour);
      // Four bytes cannot hold a LOGPEN, and the call returns 0 where a large enough buffer gives
      // the size written.
      EXPECT_EQ(GetObject(pen, 4, &lp), 0);  // too small a buffer
    }
    EXPECT_TRUE(DeleteObject(pen));
  }
  DeleteDC(dc);
}

TEST(Objects, PalettesAreAcceptedAndIgnored) {
  HDC dc = CreateCompatibleDC(nullptr);
  LOGPALETTE lp{0x300, 1, {{1, 2, 3, 0}}};
  HPALETTE palette = CreatePalette(&lp);
  ASSERT_NE(palette, nullptr);
  // A palette is swapped like other objects: the call returns the previous one, and the palette
  // cannot be deleted until the default is selected again.
  EXPECT_EQ(SelectPalette(dc, palette, FALSE), GetStockObject(DEFAULT_PALETTE));
  // Realizing reports that 0 entries were mapped although the palette has one.
  EXPECT_EQ(RealizePalette(dc), 0u);
  EXPECT_FALSE(DeleteObject(palette));
  SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  EXPECT_TRUE(DeleteObject(palette));
  DeleteDC(dc);
}

TEST(Objects, DeviceCapsCarryTheSurfaceDpi) {
  HDC plain = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(plain, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(plain, LOGPIXELSY), 96);
  QImage image(4, 3, QImage::Format_RGB32);
  // The two resolutions differ on purpose, so that a mix-up of horizontal and vertical would fail.
  // The size in pixels comes from the image, 4 x 3.
  HDC surface = CreateSurfaceDC(&image, 192, 180);
  EXPECT_EQ(GetDeviceCaps(surface, LOGPIXELSX), 192);
  EXPECT_EQ(GetDeviceCaps(surface, LOGPIXELSY), 180);
  EXPECT_EQ(GetDeviceCaps(surface, HORZRES), 4);
  EXPECT_EQ(GetDeviceCaps(surface, VERTRES), 3);
  // A memory context takes its resolution from the context it is made from, 192 here; made from
  // null, it has 96.
  HDC memory = CreateCompatibleDC(surface);
  EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSX), 192);
  // The surface image must have an accepted format: Format_RGB32 works above, while Format_ARGB32
  // is refused with null, as is a missing image.
  QImage argb(2, 2, QImage::Format_ARGB32);
  EXPECT_EQ(CreateSurfaceDC(&argb, 96, 96), nullptr);
  EXPECT_EQ(CreateSurfaceDC(nullptr, 96, 96), nullptr);
  DeleteDC(memory);
  DeleteDC(surface);
  DeleteDC(plain);
}

TEST(Objects, CompatibleBitmapSizes) {
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, -1, 4), nullptr);
  // A size of zero is not an error: it gives a 1 x 1 bitmap, whereas a negative width gives null.
  HBITMAP empty = CreateCompatibleBitmap(nullptr, 0, 0);
  BITMAP b{};
  GetObject(empty, sizeof b, &b);
  EXPECT_EQ(b.bmWidth, 1);
  EXPECT_EQ(b.bmHeight, 1);
  DeleteObject(empty);
}

}  // namespace
