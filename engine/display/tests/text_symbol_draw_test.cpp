// The text symbol's pixels: the font it asks for, checked by writing the
// same text through the plain calls with the font expected (height, width
// and weight) and comparing every pixel, and by the box it reports; the
// resolution of each direction; Chinese text; the context's background
// mode; and the texts read from a stream.
//
// At 96 dpi a millimetre is 3.78 pixels: 4 mm characters ask for a font
// of height trunc(15.1) + 4 = 19 and width trunc(7.56) + 1 = 8.

#include <gtest/gtest.h>

#include <gdi/select_guard.h>

#include <cmath>
#include <cwchar>
#include <limits>

#include "core/string_record.h"
#include "display/gis_simple_text_symbol.h"
#include "drawing_fixture.h"
#include "geometry/gis_circle.h"
#include "symbol_test_util.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

constexpr COLORREF kText = 0xE63C32;  // the symbol's default colour
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr int kX = 20, kY = 30;  // where the point lies on the device

// The font a draw is expected to ask for.
struct FontSize {
  LONG height, width;
  LONG weight = FW_SEMIBOLD;
};

LOGFONTW FontOf(const FontSize& size) {
  LOGFONTW f{};
  f.lfHeight = size.height;
  f.lfWidth = size.width;
  f.lfWeight = size.weight;
  std::wcscpy(f.lfFaceName, L"Courier New");
  return f;
}

class TextSymbolDraw : public DrawingTest {
 protected:
  Gis_ObjPtr<ITF_Geometry> Point() const { return new Gis_Point(At(kX, kY)); }

  void Bind(Gis_SimpleTextSymbol& symbol, const wchar_t* text, int32_t rop2 = R2_COPYPEN) {
    symbol.SetText(text);
    ASSERT_EQ(symbol.Prepare(m_canvas.dc, m_trans.get(), rop2), 1);
  }

  int DrawWithRect(Gis_SimpleTextSymbol& symbol, RECT* box) {
    return Restoring(m_canvas.dc, [&] { return symbol.DrawWithRect(Point(), box); });
  }

  // `text` written at (kX, kY) as the label drawing writes it, through the
  // plain calls with the font of `size`, on a fresh canvas.
  static QImage Expected(const wchar_t* text, const FontSize& size) {
    Canvas c(kSize, kSize);
    const LOGFONTW f = FontOf(size);
    HFONT font = CreateFontIndirectW(&f);
    {
      SelectGuard use(c.dc, font);
      SetTextColor(c.dc, kText);
      RECT room{kX, kY, kX + 300, kY + 300};
      DrawTextW(c.dc, text, int(std::wcslen(text)), &room, DT_NOCLIP);
    }
    DeleteObject(font);
    return c.image.copy();
  }

  // The box the text covers in the font of `size`.
  static RECT ExpectedBox(const wchar_t* text, const FontSize& size) {
    Canvas c(kSize, kSize);
    const LOGFONTW f = FontOf(size);
    HFONT font = CreateFontIndirectW(&f);
    SIZE extent{0, 0};
    {
      SelectGuard use(c.dc, font);
      GetTextExtentPoint32W(c.dc, text, int(std::wcslen(text)), &extent);
    }
    DeleteObject(font);
    return RECT{kX, kY, kX + extent.cx, kY + extent.cy};
  }
};

bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(TextSymbolDraw, FourMillimetresAskForHeight19Width8Weight600) {
  Gis_SimpleTextSymbol symbol;
  Bind(symbol, L"ABCD");
  RECT box{};
  EXPECT_EQ(DrawWithRect(symbol, &box), 1);
  EXPECT_TRUE(box == (RECT{kX, kY, kX + 32, kY + 19}))
      << box.left << " " << box.top << " " << box.right << " " << box.bottom;
  EXPECT_TRUE(m_canvas.image == Expected(L"ABCD", {19, 8}));
  // The comparison tells the weight apart.
  EXPECT_FALSE(m_canvas.image == Expected(L"ABCD", {19, 8, FW_NORMAL}));
}

// Width and height follow their own direction's resolution, both times the
// reference scale over the current one; sizes below a pixel (and sizes
// that are not numbers) still give a font of 2 by 6.
TEST_F(TextSymbolDraw, FontSizesFollowEachDirectionsResolution) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    int32_t dpiX, dpiY;
    double zoom, width, height;
    FontSize font;
  } cases[] = {
      {"96 dpi", 96, 96, 0, 4, 4, {19, 8}},
      {"192 dpi down: twice the height", 96, 192, 0, 4, 4, {34, 8}},
      {"192 dpi across: twice the width", 192, 96, 0, 4, 4, {19, 16}},
      {"reference twice the scale", 96, 96, 2, 4, 4, {34, 16}},
      {"0 mm", 96, 96, 0, 0, 0, {6, 2}},
      {"negative", 96, 96, 0, -3, -3, {6, 2}},
      {"not a number", 96, 96, 0, nan, nan, {6, 2}},
      {"3 mm wide, 6 mm high", 96, 96, 0, 3, 6, {26, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_trans->SetDPI(c.dpiX, c.dpiY);
    const double reference = c.zoom * m_trans->GetScale(nullptr);
    m_trans->SetReferenceScale(&reference);
    Gis_SimpleTextSymbol symbol;
    symbol.SetCharWidth(&c.width);
    symbol.SetCharHeight(&c.height);
    Bind(symbol, L"ABCD");
    m_canvas.image.fill(Qt::white);
    RECT box{};
    EXPECT_EQ(DrawWithRect(symbol, &box), 1);
    EXPECT_TRUE(box == ExpectedBox(L"ABCD", c.font));
    EXPECT_TRUE(m_canvas.image == Expected(L"ABCD", c.font));
  }
}

TEST_F(TextSymbolDraw, ChineseTextIsWritten) {
  Gis_SimpleTextSymbol symbol;
  Bind(symbol, L"\x6d4b\x8bd5\x70b9");
  RECT box{};
  EXPECT_EQ(DrawWithRect(symbol, &box), 1);
  EXPECT_EQ(box.left, kX);
  EXPECT_EQ(box.top, kY);
  EXPECT_GT(box.right - box.left, 10);
  const PixelSet ink = OfColour(m_canvas.image, PixelOf(kText));
  EXPECT_GT(ink.size(), 20u);
  EXPECT_TRUE(Minus(PaintedPixels(), Box(box.left, box.top, box.right, box.bottom)).empty());
}

// The symbol leaves the background mode to the context: an opaque one
// paints the text's cell in the background colour, a transparent one
// leaves it.
TEST_F(TextSymbolDraw, TheBackgroundFollowsTheContextsMode) {
  SetBkColor(m_canvas.dc, kGreen);
  SetTextColor(m_canvas.dc, RGB(1, 2, 3));
  for (int mode : {OPAQUE, TRANSPARENT}) {
    SCOPED_TRACE(mode);
    SetBkMode(m_canvas.dc, mode);
    m_canvas.image.fill(Qt::white);
    Gis_SimpleTextSymbol symbol;
    Bind(symbol, L"ABCD", R2_XORPEN);
    RECT box{};
    EXPECT_EQ(DrawWithRect(symbol, &box), 1);
    const PixelSet cell = OfColour(m_canvas.image, PixelOf(kGreen));
    const PixelSet ink = OfColour(m_canvas.image, PixelOf(kText));
    EXPECT_FALSE(ink.empty());
    if (mode == OPAQUE) {
      EXPECT_EQ(Unite(cell, ink), Box(box.left, box.top, box.right, box.bottom));
    } else {
      EXPECT_TRUE(cell.empty());
    }
  }
  SetBkMode(m_canvas.dc, OPAQUE);
  SetBkColor(m_canvas.dc, RGB(255, 255, 255));
}

// A stream holding `before` bytes of something else, the geometry record,
// then a string record of `text` whose length says `length` (the text's
// own by default), positioned at the geometry record; cut to `keep` bytes
// after the record's start.
Gis_ObjPtr<ITF_StreamX> LabelStream(const std::vector<unsigned char>& record,
                                    const std::string& text, int32_t length = -1,
                                    size_t keep = std::numeric_limits<size_t>::max()) {
  std::vector<unsigned char> bytes = record;
  const uint32_t n = length < 0 ? uint32_t(text.size()) : uint32_t(length);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(n >> (8 * i)));
  bytes.insert(bytes.end(), text.begin(), text.end());
  if (keep < bytes.size()) bytes.resize(keep);
  Gis_ObjPtr<ITF_StreamX> stream(new Gis_MemoryStream());
  const unsigned char before[3] = {7, 7, 7};
  stream->WriteRaw(before, 3);
  stream->WriteRaw(bytes.data(), uint32_t(bytes.size()));
  stream->Seek(3, kSeekBegin);
  return stream;
}

TEST_F(TextSymbolDraw, DrawStreamWritesTheStringItReads) {
  Gis_SimpleTextSymbol symbol;
  Bind(symbol, L"XYZ");
  const std::vector<unsigned char> point = BytesOf(RecordsOf({Point()}).get());
  auto stream = LabelStream(point, "ABCD");
  EXPECT_EQ(Restoring(m_canvas.dc, [&] { return symbol.DrawStream(stream); }), 28u + 4 + 4);
  EXPECT_EQ(stream->GetPosition(), 3u + 36);
  EXPECT_TRUE(m_canvas.image == Expected(L"ABCD", {19, 8}));
  EXPECT_STREQ(symbol.GetText(), L"XYZ");
}

TEST_F(TextSymbolDraw, DrawStreamReadsNothingItCannotTakeWhole) {
  const std::vector<unsigned char> point = BytesOf(RecordsOf({Point()}).get());
  const std::vector<unsigned char> circle =
      BytesOf(RecordsOf({new Gis_Circle(At(kX, kY), 5)}).get());
  const std::vector<unsigned char> unknown = {99, 0, 0, 0, 1, 2, 3, 4};
  const struct {
    const char* what;
    Gis_ObjPtr<ITF_StreamX> stream;
    uint32_t read;
  } cases[] = {
      {"a string longer than the bytes left", LabelStream(point, "ABCD", 5), 0},
      {"a string length cut", LabelStream(point, "ABCD", -1, 30), 0},
      {"a geometry record cut", LabelStream(point, "ABCD", -1, 20), 0},
      {"an unknown type: its type word", LabelStream(unknown, "ABCD"), 4},
      {"no label anchor: read, not written", LabelStream(circle, "ABCD"), 36 + 8},
  };
  Gis_SimpleTextSymbol symbol;
  Bind(symbol, L"XYZ");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Restoring(m_canvas.dc, [&] { return symbol.DrawStream(c.stream); }), c.read);
    EXPECT_EQ(c.stream->GetPosition(), 3u + c.read);
  }
  EXPECT_TRUE(PaintedPixels().empty());
}

TEST_F(TextSymbolDraw, RefusedDrawsPaintNothing) {
  Gis_SimpleTextSymbol symbol;
  symbol.SetText(L"ABCD");
  const std::vector<unsigned char> point = BytesOf(RecordsOf({Point()}).get());
  auto stream = LabelStream(point, "ABCD");
  RECT box{1, 2, 3, 4};
  // Unbound.
  EXPECT_EQ(symbol.Draw(Point()), 0);
  EXPECT_EQ(symbol.DrawWithRect(Point(), &box), 0);
  EXPECT_EQ(symbol.DrawStream(stream), 0u);
  EXPECT_EQ(stream->GetPosition(), 3u);

  Bind(symbol, L"ABCD");
  HDC dc = m_canvas.dc;
  EXPECT_EQ(Restoring(dc, [&] { return symbol.Draw(Gis_ObjPtr<ITF_Geometry>()); }), 0);
  EXPECT_EQ(Restoring(dc, [&] { return symbol.DrawStream(Gis_ObjPtr<ITF_StreamX>()); }), 0u);
  // No label anchor: nothing written, the box untouched.
  Gis_ObjPtr<ITF_Geometry> circle(new Gis_Circle(At(kX, kY), 5));
  EXPECT_EQ(Restoring(dc, [&] { return symbol.DrawWithRect(circle, &box); }), 0);
  EXPECT_TRUE(box == (RECT{1, 2, 3, 4}));
  // A record in memory carries no text.
  EXPECT_EQ(symbol.DrawRecord(point.data()), 0);
  EXPECT_TRUE(PaintedPixels().empty());

  // Drawn as an object it writes its own text, as DrawWithRect does.
  EXPECT_EQ(Restoring(dc, [&] { return symbol.Draw(Point()); }), 1);
  EXPECT_TRUE(m_canvas.image == Expected(L"ABCD", {19, 8}));
}

}  // namespace
