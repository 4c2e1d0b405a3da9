// The calls of owner-drawn controls: the system colour table, edges and 3D
// rectangles by their corner rule, the xor focus rectangle, the drop-down
// arrow and the check box, icons over a background, and DIB sections
// shared with the caller. Pictures are compared as rows of letters, one
// letter a system colour.
#include "gdi/owner_draw.h"
#include "gdi/image_objects.h"
#include "gdi/select_guard.h"
#include "pixels.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// 'F' face (and 3D light, the same colour), 'S'
// shadow, 'H' highlight (and the window's white), 'D' dark shadow, 'K'
// button text, '?' anything else.
Rows Letters(const Canvas& canvas) {
  // The lookup needs five different colours as keys. That is why the 3D light shares the letter of
  // the face and the window's white that of the highlight.
  const std::map<COLORREF, char> letters = {{GetSysColor(COLOR_BTNFACE), 'F'},
                                            {GetSysColor(COLOR_BTNSHADOW), 'S'},
                                            {GetSysColor(COLOR_3DDKSHADOW), 'D'},
                                            {GetSysColor(COLOR_BTNTEXT), 'K'},
                                            {GetSysColor(COLOR_BTNHIGHLIGHT), 'H'}};
  Rows rows;
  for (int y = 0; y < canvas.image.height(); ++y) {
    std::string row;
    for (int x = 0; x < canvas.image.width(); ++x) {
      const QRgb p = canvas.At(x, y);
      // QRgb holds red in the high byte and COLORREF holds it in the low one, so the pixel is
      // taken apart and repacked before the lookup. Canvas colour 0x204080 becomes 0x804020.
      const COLORREF c = RGB(qRed(p), qGreen(p), qBlue(p));
      auto at = letters.find(c);
      row += at != letters.end() ? at->second : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// The canvas starts in a colour outside the table, shown as '?'.
constexpr QRgb kCanvas = 0x204080;

TEST(SystemColours, OneFixedTableWithLastingBrushes) {
  const struct {
    int index;
    COLORREF colour;
  } cases[] = {
      {COLOR_BTNFACE, RGB(212, 208, 200)},   {COLOR_BTNTEXT, RGB(0, 0, 0)},
      {COLOR_HIGHLIGHT, RGB(10, 36, 106)},   {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
      {COLOR_BTNSHADOW, RGB(128, 128, 128)}, {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
      {COLOR_WINDOW, RGB(255, 255, 255)},    {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {COLOR_3DDKSHADOW, RGB(64, 64, 64)},   {COLOR_3DLIGHT, RGB(212, 208, 200)},
  };
  // The count is taken before any brush is requested, so the check after the loop shows that
  // system colour brushes are not counted as live objects.
  const int live = GdiLiveObjectCount();
  for (const auto& c : cases) {
    EXPECT_EQ(GetSysColor(c.index), c.colour) << c.index;
    HBRUSH brush = GetSysColorBrush(c.index);
    ASSERT_NE(brush, nullptr) << c.index;
    EXPECT_EQ(GetSysColorBrush(c.index), brush) << c.index;
    EXPECT_TRUE(DeleteObject(brush));  // accepted and ignored, as for stock objects
    // The fill comes after DeleteObject, so it also proves that the brush still works. Only the
    // left of the two pixels is filled; the right one must keep the canvas colour.
    Canvas canvas(2, 1, kCanvas);
    RECT r{0, 0, 1, 1};
    FillRect(canvas.dc, &r, brush);
    EXPECT_EQ(canvas.At(0, 0),
              qRgb(GetRValue(c.colour), GetGValue(c.colour), GetBValue(c.colour)) & 0xFFFFFF)
        << c.index;
    EXPECT_EQ(canvas.At(1, 0), kCanvas) << c.index;
  }
  EXPECT_EQ(GdiLiveObjectCount(), live);
  // An unknown index gives 0, which is also the valid black of COLOR_BTNTEXT. The colour alone
  // cannot reveal a bad index, but the null brush can.
  EXPECT_EQ(GetSysColor(99), 0u);
  EXPECT_EQ(GetSysColorBrush(99), nullptr);
  EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CYEDGE), 2);
  EXPECT_EQ(GetSystemMetrics(0), 0);
}

TEST(Edges, RingsFollowTheCornerRule) {
  // An edge is up to two one-pixel rings. In "raised" the outer ring is F at top and left and D at
  // bottom and right, the inner one H and S. The bottom and right lines own the corners they share
  // with the others: row 0 ends in D and row 4 begins with D. The top and left lines stop one
  // pixel short even when no right or bottom side is drawn, as "SSSSS?" shows.
  const struct {
    const char* name;
    UINT edge, flags;
    Rows expected;
    RECT after;  // the rectangle as DrawEdge leaves it
  } cases[] = {
      {"raised",
       EDGE_RAISED,
       BF_RECT,
       {"FFFFFD", "FHHHSD", "FH??SD", "FSSSSD", "DDDDDD"},
       {0, 0, 6, 5}},
      {"sunken, adjusted",
       EDGE_SUNKEN,
       BF_RECT | BF_ADJUST,
       {"SSSSSH", "SDDDFH", "SD??FH", "SFFFFH", "HHHHHH"},
       {2, 2, 4, 3}},
      {"etched with its middle",
       EDGE_ETCHED,
       BF_RECT | BF_MIDDLE,
       {"SSSSSH", "SHHHSH", "SHFFSH", "SSSSSH", "HHHHHH"},
       {0, 0, 6, 5}},
      {"top and left only",
       EDGE_SUNKEN,
       BF_TOP | BF_LEFT | BF_ADJUST,
       {"SSSSS?", "SDDDD?", "SD????", "SD????", "??????"},
       {2, 2, 6, 5}},
      {"outer ring only",
       BDR_RAISEDOUTER,
       BF_BOTTOM,
       {"??????", "??????", "??????", "??????", "DDDDDD"},
       {0, 0, 6, 5}},
  };
  for (const auto& c : cases) {
    Canvas canvas(6, 5, kCanvas);
    // The rectangle is set up anew for each case, because DrawEdge changes it when BF_ADJUST is
    // given.
    RECT r{0, 0, 6, 5};
    EXPECT_TRUE(DrawEdge(canvas.dc, &r, c.edge, c.flags)) << c.name;
    EXPECT_EQ(Letters(canvas), c.expected) << c.name;
    // BF_ADJUST moves in only the sides that were drawn, by one pixel a ring. Two full rings turn
    // 0, 0, 6, 5 into 2, 2, 4, 3; with top and left alone, right and bottom stay 6 and 5. Without
    // the flag the rectangle is unchanged.
    EXPECT_EQ(r.left, c.after.left) << c.name;
    EXPECT_EQ(r.top, c.after.top) << c.name;
    EXPECT_EQ(r.right, c.after.right) << c.name;
    EXPECT_EQ(r.bottom, c.after.bottom) << c.name;
  }
}

TEST(Edges, Draw3dRectGivesTheFarCornersToTheBottomRightColour) {
  // In the 2 x 2 case only the pixel (1, 1) takes the top-left colour, since the other three
  // belong to the right and bottom lines. A width of 0 must draw nothing, although the height is
  // 3.
  const struct {
    int x, y, cx, cy;
    Rows expected;
  } cases[] = {
      {0, 0, 4, 3, {"SSSH", "S??H", "HHHH"}},
      {1, 1, 2, 2, {"????", "?SH?", "?HH?"}},
      {1, 0, 1, 3, {"?H??", "?H??", "?H??"}},  // one column: the right line's
      {0, 0, 0, 3, {"????", "????", "????"}},
  };
  for (const auto& c : cases) {
    Canvas canvas(4, 3, kCanvas);
    Draw3dRect(canvas.dc, c.x, c.y, c.cx, c.cy, GetSysColor(COLOR_BTNSHADOW),
               GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Letters(canvas), c.expected) << c.x << "," << c.y << " " << c.cx << "x" << c.cy;
  }
}

TEST(FocusRect, InvertsEveryOtherOutlinePixelAndASecondCallRestores) {
  Canvas canvas(7, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 7; ++x) canvas.image.setPixel(x, y, qRgb(10 * x, 20 * y, 90));
  // The copy is a separate image, so drawing on the canvas does not alter the reference that both
  // later comparisons depend on.
  const QImage before = canvas.image.copy();
  const RECT r{1, 1, 6, 5};
  EXPECT_TRUE(DrawFocusRect(canvas.dc, &r));
  PixelSet inverted;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 7; ++x)
      if (canvas.image.pixel(x, y) != before.pixel(x, y)) {
        // Only the 24 colour bits are compared, leaving the top byte out. Pixel (1, 1) goes from
        // 10, 20, 90 to 245, 235, 165.
        EXPECT_EQ(canvas.image.pixel(x, y) & 0xFFFFFF, ~before.pixel(x, y) & 0xFFFFFF);
        inverted.insert({x, y});
      }
  // The outline runs along columns 1 and 5 and rows 1 and 4, as right and bottom are exclusive.
  // The inverted pixels are those whose x + y is even: (5, 3) with sum 8 is in, while the corner
  // (5, 4) with sum 9 is not.
  const PixelSet expected = {{1, 1}, {3, 1}, {5, 1}, {1, 3}, {5, 3}, {2, 4}, {4, 4}};
  EXPECT_EQ(inverted, expected);
  // Inverting the same pixels again gives back the first picture, so a caller erases the focus
  // rectangle by drawing it a second time with the same coordinates.
  EXPECT_TRUE(DrawFocusRect(canvas.dc, &r));
  EXPECT_EQ(canvas.image, before);
}

TEST(FrameControl, ScrollDownArrowInItsThreeLooks) {
  // 13 x 11: a 2-pixel raised edge around 9 x 7; the arrow has
  // min(9, 7) / 3 = 2 rows, of 3 and 1 pixels, centred on column 2 + 9 / 2 = 6
  // with its top at 2 + (7 - 2) / 2 = 4.
  const struct {
    const char* name;
    UINT state;
    Rows expected;
  } cases[] = {
      {"normal",
       DFCS_SCROLLDOWN,
       {"FFFFFFFFFFFFD", "FHHHHHHHHHHSD", "FHFFFFFFFFFSD", "FHFFFFFFFFFSD", "FHFFFKKKFFFSD",
        "FHFFFFKFFFFSD", "FHFFFFFFFFFSD", "FHFFFFFFFFFSD", "FHFFFFFFFFFSD", "FSSSSSSSSSSSD",
        "DDDDDDDDDDDDD"}},
      {"pushed: a flat frame, the arrow a pixel lower and righter",
       DFCS_SCROLLDOWN | DFCS_PUSHED,
       {"SSSSSSSSSSSSS", "SFFFFFFFFFFFS", "SFFFFFFFFFFFS", "SFFFFFFFFFFFS", "SFFFFFFFFFFFS",
        "SFFFFFKKKFFFS", "SFFFFFFKFFFFS", "SFFFFFFFFFFFS", "SFFFFFFFFFFFS", "SFFFFFFFFFFFS",
        "SSSSSSSSSSSSS"}},
      {"inactive: shadow over a highlight copy",
       DFCS_SCROLLDOWN | DFCS_INACTIVE,
       {"FFFFFFFFFFFFD", "FHHHHHHHHHHSD", "FHFFFFFFFFFSD", "FHFFFFFFFFFSD", "FHFFFSSSFFFSD",
        "FHFFFFSHHFFSD", "FHFFFFFHFFFSD", "FHFFFFFFFFFSD", "FHFFFFFFFFFSD", "FSSSSSSSSSSSD",
        "DDDDDDDDDDDDD"}},
  };
  // Pushed, the arrow's top row moves from columns 5 to 7 of row 4 to columns 6 to 8 of row 5.
  // Inactive, the highlight copy has that same offset and must be drawn first: both arrows cover
  // (6, 5), and the shadow has to win there.
  for (const auto& c : cases) {
    Canvas canvas(13, 11, kCanvas);
    RECT r{0, 0, 13, 11};
    EXPECT_TRUE(DrawFrameControl(canvas.dc, &r, DFC_SCROLL, c.state)) << c.name;
    EXPECT_EQ(Letters(canvas), c.expected) << c.name;
  }
}

TEST(FrameControl, ArrowGrowsWithTheButton) {
  // The picker's arrow, 18 x 16: inner 14 x 12, n = 4 rows of 7, 5, 3, 1.
  Canvas canvas(18, 16, kCanvas);
  RECT r{0, 0, 18, 16};
  DrawFrameControl(canvas.dc, &r, DFC_SCROLL, DFCS_SCROLLDOWN);
  // The centre column is 2 + 14 / 2 = 9 and the top row 2 + (12 - 4) / 2 = 6. The first row of
  // seven pixels thus spans columns 6 to 12, and each row below loses one pixel at both ends.
  const PixelSet arrow =
      Unite(Unite(Box(6, 6, 13, 7), Box(7, 7, 12, 8)), Unite(Box(8, 8, 11, 9), Box(9, 9, 10, 10)));
  // Only the arrow is pure black; the dark shadow of the edge is RGB(64, 64, 64), so it does not
  // get into the set.
  EXPECT_EQ(OfColour(canvas.image, 0x000000), arrow);
}

TEST(FrameControl, CheckBoxInactiveCheckedAndUnknownKinds) {
  const struct {
    const char* name;
    UINT state;
    char interior;  // at (3, 3), inside the tick's blank corner ('H': white)
    char tick;      // at a tick pixel, (8, 6)
  } cases[] = {
      {"plain", DFCS_BUTTONCHECK, 'H', 'H'},
      {"inactive", DFCS_BUTTONCHECK | DFCS_INACTIVE, 'F', 'F'},
      {"checked", DFCS_BUTTONCHECK | DFCS_CHECKED, 'H', 'K'},
      {"checked and inactive", DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE, 'F', 'S'},
  };
  for (const auto& c : cases) {
    Canvas canvas(13, 13, kCanvas);
    RECT r{0, 0, 13, 13};
    EXPECT_TRUE(DrawFrameControl(canvas.dc, &r, DFC_BUTTON, c.state)) << c.name;
    // The sunken edge must be the same in all four states. Only the interior and the tick vary:
    // inactive turns the interior from white to face colour and the tick from text colour to
    // shadow.
    Rows rows = Letters(canvas);
    EXPECT_EQ(rows[0], "SSSSSSSSSSSSH") << c.name;
    EXPECT_EQ(rows[1], "SDDDDDDDDDDFH") << c.name;
    EXPECT_EQ(rows[12], "HHHHHHHHHHHHH") << c.name;
    EXPECT_EQ(rows[3][3], c.interior) << c.name;
    EXPECT_EQ(rows[6][8], c.tick) << c.name;
  }
  Canvas canvas(8, 8, kCanvas);
  RECT r{0, 0, 8, 8};
  // A refused kind or state must return FALSE before anything is drawn; the check below finds the
  // canvas still in its starting colour.
  EXPECT_FALSE(DrawFrameControl(canvas.dc, &r, 1, 0));
  EXPECT_FALSE(DrawFrameControl(canvas.dc, &r, DFC_SCROLL, 0));  // scroll up: not drawn
  EXPECT_TRUE(Painted(canvas.image, kCanvas).empty());
}

TEST(Icons, BlendOverTheBackgroundAndLeaveTransparentPixels) {
  QImage picture(3, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
  // Blue under alpha 0 would show if the icon's colour were copied without regard to its alpha.
  picture.setPixel(1, 0, qRgba(0, 0, 255, 0));
  picture.setPixel(2, 0, qRgba(0, 0, 0, 128));
  HICON icon = GdiCreateIcon(picture);
  Canvas canvas(5, 3, 0xFFFFFF);
  EXPECT_TRUE(DrawIcon(canvas.dc, 1, 1, icon));
  EXPECT_EQ(canvas.At(1, 1), 0xFF0000u);
  EXPECT_EQ(canvas.At(2, 1), 0xFFFFFFu);
  // Black at alpha 128 over white leaves 255 - 128 = 127. The test allows one step either way for
  // rounding but requires three equal channels.
  const int grey = qRed(canvas.At(3, 1));
  EXPECT_NEAR(grey, 127, 1);
  EXPECT_EQ(canvas.At(3, 1), QRgb(qRgb(grey, grey, grey) & 0xFFFFFF));
  EXPECT_EQ(Painted(canvas.image), (PixelSet{{1, 1}, {3, 1}}));
  // Both a handle of another kind and, below, the handle of a destroyed icon must be refused with
  // FALSE.
  EXPECT_FALSE(DrawIcon(canvas.dc, 0, 0, GetSysColorBrush(COLOR_BTNFACE)));
  DestroyIcon(icon);
  EXPECT_FALSE(DrawIcon(canvas.dc, 0, 0, icon));
}

// The sign of the height gives the row order: negative means top-down, which is what the section
// tests need. Fields not set here stay zero.
BITMAPINFO Header32(LONG width, LONG height, WORD bits = 32) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bits;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

TEST(DibSection, TheCallerAndTheDrawingCallsShareItsPixels) {
  const BITMAPINFO info = Header32(3, -2);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  ASSERT_NE(bits, nullptr);
  // A row takes 3 pixels of 4 bytes, 12 in all, with no padding needed. Pixel (x, y) starts at
  // byte 12 * y + 4 * x, so (2, 1) starts at 20.
  auto* pixels = static_cast<uint8_t*>(bits);
  EXPECT_EQ(pixels[0] | pixels[1] | pixels[2], 0);  // starts black
  // Blue, green, red, unused: pixel (2, 1) is the sixth, written by hand
  // with its fourth byte 0 as a caller would.
  pixels[20] = 0x30;
  pixels[21] = 0x20;
  pixels[22] = 0x10;
  pixels[23] = 0x00;
  BITMAP b{};
  ASSERT_EQ(GetObject(section, sizeof b, &b), int(sizeof b));
  EXPECT_EQ(b.bmBits, bits);
  EXPECT_EQ(b.bmWidthBytes, 12);
  HDC memory = CreateCompatibleDC(nullptr);
  {
    // The guard must let go of the section before the context and the section are deleted after
    // this block; a bitmap still selected is refused by DeleteObject.
    SelectGuard select(memory, section);
    RECT r{0, 0, 1, 1};
    HBRUSH brush = CreateSolidBrush(RGB(0xAA, 0xBB, 0xCC));
    FillRect(memory, &r, brush);
    // FillRect gets the brush as an argument and does not leave it selected, so it can be deleted
    // at once.
    DeleteObject(brush);
    EXPECT_EQ(pixels[0], 0xCC);  // the fill reached the caller's memory
    EXPECT_EQ(pixels[1], 0xBB);
    EXPECT_EQ(pixels[2], 0xAA);
    Canvas canvas(3, 2, 0xFFFFFF);
    BitBlt(canvas.dc, 0, 0, 3, 2, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.At(0, 0), 0xAABBCCu);
    EXPECT_EQ(canvas.At(2, 1), 0x102030u);
    // The caller wrote 0 into the fourth byte, yet the copied pixel is opaque: that byte must not
    // be carried over as alpha.
    EXPECT_EQ(canvas.image.pixel(2, 1) >> 24, 0xFFu);
  }
  DeleteDC(memory);
  EXPECT_TRUE(DeleteObject(section));
}

TEST(DibSection, RefusesWhatItDoesNotHold) {
  const struct {
    const char* name;
    BITMAPINFO info;
  } cases[] = {
      {"bottom-up rows", Header32(4, 4)},
      {"24 bits", Header32(4, -4, 24)},
      {"no width", Header32(0, -4)},
  };
  const int live = GdiLiveObjectCount();
  for (const auto& c : cases) {
    // The pointer starts out as its own address, which is not null, so the check below proves that
    // a failed call clears it.
    void* bits = &bits;
    EXPECT_EQ(CreateDIBSection(nullptr, &c.info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr)
        << c.name;
    EXPECT_EQ(bits, nullptr) << c.name;
  }
  const BITMAPINFO good = Header32(2, -2);
  void* bits = nullptr;
  int mapping = 0;
  // The header is valid from here on, so each refusal has one cause: a file mapping, a usage other
  // than DIB_RGB_COLORS, or no place to return the pixel pointer.
  EXPECT_EQ(CreateDIBSection(nullptr, &good, DIB_RGB_COLORS, &bits, &mapping, 0), nullptr);
  EXPECT_EQ(CreateDIBSection(nullptr, &good, 1, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(CreateDIBSection(nullptr, &good, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
  // The refused calls must not leave a half-made bitmap behind in the live count.
  EXPECT_EQ(GdiLiveObjectCount(), live);
}

TEST(ClipBox, IsTheWholeSurface) {
  Canvas canvas(7, 4);
  RECT r{};
  EXPECT_EQ(GetClipBox(canvas.dc, &r), SIMPLEREGION);
  EXPECT_EQ(r.right, 7);
  EXPECT_EQ(r.bottom, 4);
  HDC memory = CreateCompatibleDC(nullptr);
  // A memory context with just its default 1 x 1 bitmap reports an empty region, not a box of one
  // pixel.
  EXPECT_EQ(GetClipBox(memory, &r), NULLREGION);
  HBITMAP bitmap = CreateCompatibleBitmap(memory, 5, 3);
  {
    SelectGuard select(memory, bitmap);
    // With a bitmap selected, the clip box follows its size, 5 x 3. The context's own creation
    // fixes no size.
    EXPECT_EQ(GetClipBox(memory, &r), SIMPLEREGION);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 5);
    EXPECT_EQ(r.bottom, 3);
  }
  DeleteDC(memory);
  DeleteObject(bitmap);
}

}  // namespace
