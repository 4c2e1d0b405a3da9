// Font requests and text boxes. Glyph shapes depend on the installed
// fonts, so the tests check measures and the cells text paints, not images.
#include "gdi/gdi.h"
#include "gdi/select_guard.h"
#include "pixels.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

// Fields not passed stay zero, so width and weight are left to the defaults. Copying at most
// LF_FACESIZE - 1 characters into the zeroed struct keeps a longer face name terminated.
LOGFONTW Font(const wchar_t* face, LONG height, LONG width = 0, LONG weight = 0) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfWeight = weight;
  wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

SIZE Extent(HDC dc, const wchar_t* text) {
  SIZE s{};
  EXPECT_TRUE(GetTextExtentPoint32(dc, text, int(wcslen(text)), &s));
  return s;
}

// A context and a font selected into it for one test.
struct FontScope {
  Canvas canvas;
  HFONT font;
  HGDIOBJ previous;
  FontScope(const LOGFONTW& lf, int w = 120, int h = 60)
      : canvas(w, h), font(CreateFontIndirect(&lf)), previous(SelectObject(canvas.dc, font)) {}
  ~FontScope() {
    // The font leaves the context before it is deleted, as GDI requires. The canvas is a member,
    // so its context outlives this body.
    SelectObject(canvas.dc, previous);
    DeleteObject(font);
  }
};

// Returns a filled rectangle of pixels, to compare directly with the Box of an expected cell.
// Right and bottom are one past the last pixel: the single pixel (3, 4) gives Box(3, 4, 4, 5). An
// empty set stays empty.
PixelSet BoundingBox(const PixelSet& pixels) {
  if (pixels.empty()) return {};
  int l = 1 << 30, t = 1 << 30, r = -1, b = -1;
  for (const Pixel& p : pixels) {
    l = std::min(l, p.first), r = std::max(r, p.first + 1);
    t = std::min(t, p.second), b = std::max(b, p.second + 1);
  }
  return Box(l, t, r, b);
}

TEST(Fonts, PositiveHeightIsTheCellHeight) {
  for (LONG height : {12, 16, 20, 27, 40}) {
    for (const wchar_t* face : {L"Arial", L"Courier New", L"WenQuanYi Micro Hei"}) {
      FontScope f(Font(face, height));
      SIZE s = Extent(f.canvas.dc, L"Ag");
      EXPECT_LE(s.cy, height) << height;
      EXPECT_GE(s.cy, height - 1) << height;  // no size between two whole pixel sizes
    }
  }
}

// Heights far beyond any text on a surface (a damaged symbol record) give
// a font at once, not an endless search for its size; the measure stays a
// real, positive cell.
TEST(Fonts, AbsurdHeightsStillGiveAFont) {
  // The last value is the lowest 32-bit number. Its magnitude does not fit in 32 bits, so merely
  // negating it to get a character height would overflow.
  for (LONG height : {LONG(100000), LONG(2000000000), LONG(-2147483647 - 1)}) {
    FontScope f(Font(L"Arial", height));
    SIZE s = Extent(f.canvas.dc, L"Ag");
    EXPECT_GT(s.cy, 16) << height;
  }
}

TEST(Fonts, NegativeHeightIsTheCharacterHeight) {
  // A negative height leaves out the internal leading and a positive one includes it, so the same
  // 20 gives the taller cell when negative.
  FontScope em(Font(L"Arial", -20)), cell(Font(L"Arial", 20));
  EXPECT_GT(Extent(em.canvas.dc, L"Ag").cy, Extent(cell.canvas.dc, L"Ag").cy);
}

TEST(Fonts, CourierNewIsAFixedPitchFace) {
  FontScope mono(Font(L"Courier New", 16)), sans(Font(L"Arial", 16));
  // Equal widths for narrow and wide letters show a fixed pitch; the Arial check shows that the
  // same strings do differ in a proportional face.
  EXPECT_EQ(Extent(mono.canvas.dc, L"iiii").cx, Extent(mono.canvas.dc, L"MMMM").cx);
  EXPECT_LT(Extent(sans.canvas.dc, L"iiii").cx, Extent(sans.canvas.dc, L"MMMM").cx);
}

TEST(Fonts, WidthStretchesHorizontally) {
  FontScope natural(Font(L"Courier New", 20));
  const int plain = Extent(natural.canvas.dc, L"abcdefghij").cx;  // ten cells
  for (LONG width : {4, 12, 20}) {
    FontScope wide(Font(L"Courier New", 20, width));
    SIZE s = Extent(wide.canvas.dc, L"abcdefghij");
    // lfWidth is the average character width, so ten fixed-pitch cells measure about 10 * width.
    // The tolerance works out as width + 2: 34 to 46 passes for width 4, 178 to 222 for width 20.
    EXPECT_NEAR(s.cx, 10 * width, 10 * width / 10 + 2) << width;
    EXPECT_EQ(s.cy, Extent(natural.canvas.dc, L"abcdefghij").cy) << width;
  }
  EXPECT_GT(plain, 0);
}

TEST(Fonts, DemiBoldIsHeavierThanNormal) {
  FontScope normal(Font(L"Arial", 20, 0, FW_NORMAL)), demi(Font(L"Arial", 20, 0, FW_SEMIBOLD));
  RECT r{0, 0, 120, 60};
  DrawText(normal.canvas.dc, L"WWWW", -1, &r, DT_NOCLIP);
  DrawText(demi.canvas.dc, L"WWWW", -1, &r, DT_NOCLIP);
  EXPECT_GT(OfColour(demi.canvas.image, 0).size(), OfColour(normal.canvas.image, 0).size());
}

TEST(Text, ChineseTextHasAWidth) {
  FontScope f(Font(L"WenQuanYi Micro Hei", 16));
  SIZE one = Extent(f.canvas.dc, L"巡"), two = Extent(f.canvas.dc, L"巡检");
  EXPECT_GT(one.cx, 8);
  EXPECT_EQ(two.cx, 2 * one.cx);
}

// Digits and letters included: the whole text comes from the CJK font,
// not only the characters the default face lacks.
TEST(Fonts, TheHandheldsChineseFacesAreTheCJKFont) {
  const wchar_t text[] = L"Ag 88 巡检";
  for (LONG weight : {FW_NORMAL, LONG(900)}) {
    FontScope cjk(Font(L"WenQuanYi Micro Hei", 24, 0, weight), 200, 40);
    RECT r{0, 0, 200, 40};
    DrawText(cjk.canvas.dc, text, -1, &r, DT_NOCLIP);
    for (const wchar_t* face : {L"宋体", L"黑体"}) {
      FontScope f(Font(face, 24, 0, weight), 200, 40);
      DrawText(f.canvas.dc, text, -1, &r, DT_NOCLIP);
      // Equal pixel sets, not just equal widths, show that the same glyphs sit in the same places.
      EXPECT_EQ(Painted(f.canvas.image), Painted(cjk.canvas.image)) << weight;
    }
  }
}

TEST(Text, OpaqueBackgroundPaintsTheCell) {
  FontScope f(Font(L"Arial", 16));
  HDC dc = f.canvas.dc;
  // Red behind the glyphs makes the whole cell differ from the white canvas, so the bounding box
  // of the painted pixels is the cell and not merely the ink.
  SetBkColor(dc, RGB(255, 0, 0));
  SIZE s = Extent(dc, L"Hello");
  EXPECT_TRUE(ExtTextOut(dc, 7, 5, 0, nullptr, L"Hello", 5, nullptr));
  EXPECT_EQ(BoundingBox(Painted(f.canvas.image)), Box(7, 5, 7 + s.cx, 5 + s.cy));
  EXPECT_FALSE(OfColour(f.canvas.image, 0xFF0000).empty());
}

// The cell turns about the reference point (60, 60): at 90 degrees the
// line reads upwards with the cell to the right of the point.
TEST(Text, EscapementTurnsTheCellAboutTheReferencePoint) {
  // Gives the expected box for an angle in tenths of a degree, counterclockwise. With a 40 x 16
  // cell, 900 gives Box(60, 20, 76, 60), the width running up from the point, and 2700 gives
  // Box(44, 60, 60, 100), the width running down.
  const auto turnedCell = [](LONG escapement, SIZE s) {
    const int x = 60, y = 60, w = s.cx, h = s.cy;
    switch (escapement) {
      case 900:
        return Box(x, y - w, x + h, y);
      case 1800:
        return Box(x - w, y - h, x, y);
      case 2700:
        return Box(x - h, y, x, y + w);
      default:
        return Box(x, y, x + w, y + h);
    }
  };
  for (LONG escapement : {0, 900, 1800, 2700}) {
    SCOPED_TRACE(escapement);
    LOGFONTW lf = Font(L"Arial", 16);
    lf.lfEscapement = escapement;
    FontScope f(lf, 120, 120);
    HDC dc = f.canvas.dc;
    SetBkColor(dc, RGB(255, 0, 0));
    const SIZE s = Extent(dc, L"Hello");  // measured unturned
    EXPECT_TRUE(ExtTextOut(dc, 60, 60, 0, nullptr, L"Hello", 5, nullptr));
    EXPECT_EQ(BoundingBox(Painted(f.canvas.image)), turnedCell(escapement, s));
  }
}

TEST(Text, TransparentTextPaintsOnlyTheTextColour) {
  FontScope f(Font(L"Arial", 16));
  HDC dc = f.canvas.dc;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 255));
  SetROP2(dc, R2_XORPEN);  // text ignores the mode
  ExtTextOut(dc, 2, 2, 0, nullptr, L"Map", 3, nullptr);
  PixelSet painted = Painted(f.canvas.image);
  EXPECT_FALSE(painted.empty());
  // A COLORREF keeps blue in its high byte and the image word keeps it in the low byte, so RGB(0,
  // 0, 255) is looked up as 0x0000FF.
  EXPECT_EQ(OfColour(f.canvas.image, 0x0000FF), painted);  // no smoothed edge pixels
  SIZE s = Extent(dc, L"Map");
  for (const Pixel& p : painted) {
    EXPECT_GE(p.first, 2);
    EXPECT_LT(p.first, 2 + s.cx + 2);
    EXPECT_GE(p.second, 2);
    EXPECT_LT(p.second, 2 + s.cy);
  }
}

struct BoxCase {
  const char* name;
  const wchar_t* text;
  UINT flags;
  int lines;              // expected line count
  const wchar_t* widest;  // the line that sets the width
};

TEST(DrawText, CalcRectMeasuresLines) {
  const BoxCase cases[] = {
      {"single", L"Survey", DT_SINGLELINE, 1, L"Survey"},
      {"newline breaks lines", L"ab\nlonger", 0, 2, L"longer"},
      {"carriage return and newline", L"ab\r\nc", 0, 2, L"ab"},
      {"single line ignores newlines", L"ab\ncd", DT_SINGLELINE, 1, L"abcd"},
      {"prefix removed", L"&Open", DT_SINGLELINE, 1, L"Open"},
      {"double prefix shows one", L"a&&b", DT_SINGLELINE, 1, L"a&b"},
      {"no prefix keeps it", L"&Open", DT_SINGLELINE | DT_NOPREFIX, 1, L"&Open"},
      {"word break", L"alpha beta gamma", DT_WORDBREAK, 3, L"gamma"},
  };
  FontScope f(Font(L"Arial", 16));
  HDC dc = f.canvas.dc;
  const int cell = Extent(dc, L"A").cy;
  const int narrow = Extent(dc, L"gamma ").cx + 1;  // one word a line
  for (const BoxCase& c : cases) {
    RECT r{5, 7, 5 + narrow, 100};
    // DT_CALCRECT moves only the right and bottom edges. With a 16-pixel cell, the word break case
    // returns 48 and sets bottom to 7 + 48 = 55, while right shrinks to the width of "gamma", its
    // widest line.
    int height = DrawText(dc, c.text, -1, &r, c.flags | DT_CALCRECT);
    EXPECT_EQ(height, c.lines * cell) << c.name;
    EXPECT_EQ(r.left, 5) << c.name;
    EXPECT_EQ(r.top, 7) << c.name;
    EXPECT_EQ(r.bottom, 7 + c.lines * cell) << c.name;
    EXPECT_EQ(r.right, 5 + Extent(dc, c.widest).cx) << c.name;
  }
  EXPECT_TRUE(Painted(f.canvas.image).empty());  // measuring draws nothing
}

TEST(DrawText, EndEllipsisFitsTheWidth) {
  FontScope f(Font(L"Arial", 16));
  RECT r{0, 0, 40, 20};
  // The full label is wider than 40 pixels, so right stays within 40 only if the measure is that
  // of the shortened text.
  DrawText(f.canvas.dc, L"a rather long label text", -1, &r,
           DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(r.right, 40);
  EXPECT_GT(r.right, 0);
}

TEST(DrawText, CentredCellInTheRectangle) {
  FontScope f(Font(L"Arial", 16));
  HDC dc = f.canvas.dc;
  SetBkColor(dc, RGB(255, 0, 0));
  SIZE s = Extent(dc, L"Mid");
  RECT r{10, 10, 90, 50};
  int result = DrawText(dc, L"Mid", 3, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // Halves round down: a 25 x 16 cell gives x = 10 + 55 / 2 = 37 and y = 10 + 24 / 2 = 22. With
  // DT_VCENTER the result runs from the rectangle's top to the text's bottom, here 12 + 16 = 28.
  const int x = 10 + (80 - s.cx) / 2, y = 10 + (40 - s.cy) / 2;
  EXPECT_EQ(BoundingBox(Painted(f.canvas.image)), Box(x, y, x + s.cx, y + s.cy));
  EXPECT_EQ(result, y - 10 + s.cy);
}

TEST(DrawText, ClipsToTheRectangleUnlessNoClip) {
  FontScope clipped(Font(L"Arial", 20)), free(Font(L"Arial", 20));
  RECT r{0, 0, 12, 10};
  DrawText(clipped.canvas.dc, L"Wide text", -1, &r, DT_SINGLELINE);
  DrawText(free.canvas.dc, L"Wide text", -1, &r, DT_SINGLELINE | DT_NOCLIP);
  for (const Pixel& p : Painted(clipped.canvas.image)) {
    EXPECT_LT(p.first, 12);
    EXPECT_LT(p.second, 10);
  }
  // Shows that the text does reach beyond 12 x 10, so the limits above come from clipping and not
  // from a short text.
  EXPECT_GT(Painted(free.canvas.image).size(), Painted(clipped.canvas.image).size());
}

TEST(TextExtent, FitCountAndPartialExtents) {
  FontScope f(Font(L"Courier New", 16));
  HDC dc = f.canvas.dc;
  const int cell = Extent(dc, L"x").cx;
  int fit = -1;
  int extents[6] = {};
  SIZE s{};
  // The limit is inclusive: exactly three cells fit in 3 * cell. The extents and the size still
  // cover all six characters, so with an 8-pixel cell the extents run from 8 to 48.
  EXPECT_TRUE(GetTextExtentExPoint(dc, L"abcdef", 6, 3 * cell, &fit, extents, &s));
  EXPECT_EQ(fit, 3);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(extents[i], (i + 1) * cell) << i;
  EXPECT_EQ(s.cx, 6 * cell);
  // A zero limit fits nothing, yet the call succeeds, and the extents array may be null.
  EXPECT_TRUE(GetTextExtentExPoint(dc, L"abcdef", 6, 0, &fit, nullptr, &s));
  EXPECT_EQ(fit, 0);
  // A negative count is refused here, whereas DrawText takes -1 to mean a terminated string.
  EXPECT_FALSE(GetTextExtentPoint32(dc, L"abc", -1, &s));
}

}  // namespace
