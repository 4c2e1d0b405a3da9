// The fill symbol's pixels at 96 dpi: its hatches pixel by pixel against
// the pattern pictures below, its solid and hollow interiors and its
// outline against plain drawing calls, and the context's own brush where
// the symbol has none. The fixture holds a red pen and a blue brush in the
// context, which every draw must give back.

#include <gtest/gtest.h>

#include <gdi/select_guard.h>

#include "display/gis_simple_fill_symbol.h"
#include "drawing_fixture.h"
#include "symbol_test_util.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

constexpr COLORREF kFill = RGB(0, 150, 0);
constexpr COLORREF kOutline = RGB(120, 0, 120);

// Each hatch as it lies on the device, from the top row down: '#' in the
// fill colour, '.' white. Device pixel (x, y) shows [y % 8][x % 8].
const char* const kHatchPictures[][8] = {
    {"........", "........", "........", "........", "........", "........", "........",
     "########"},
    {"...#....", "...#....", "...#....", "...#....", "...#....", "...#....", "...#....",
     "...#...."},
    {"...#....", "..#.....", ".#......", "#.......", ".......#", "......#.", ".....#..",
     "....#..."},
    {"....#...", ".....#..", "......#.", ".......#", "#.......", ".#......", "..#.....",
     "...#...."},
    {"...#....", "...#....", "...#....", "...#....", "...#....", "...#....", "...#....",
     "########"},
    {"...##...", "..#..#..", ".#....#.", "#......#", "#......#", ".#....#.", "..#..#..",
     "...##..."},
};

class FillSymbolDraw : public DrawingTest {
 protected:
  // The device rectangle's outline as a ring, at odd places so that the
  // pattern's alignment shows.
  static constexpr int kLeft = 13, kTop = 7, kRight = 61, kBottom = 53;

  Gis_ObjPtr<ITF_Geometry> Area() const {
    return Ring(
        {{kLeft, kTop}, {kRight, kTop}, {kRight, kBottom}, {kLeft, kBottom}, {kLeft, kTop}});
  }

  // A fill symbol in the test's colours, bound to the canvas.
  void Bind(Gis_SimpleFillSymbol& fill, int32_t style, int32_t hatch = 0) {
    fill.SetColor(kFill);
    fill.SetOutlineColor(kOutline);
    fill.SetFillStyle(style);
    fill.SetHatchStyle(hatch);
    ASSERT_EQ(fill.Prepare(m_canvas.dc, m_trans.get(), R2_COPYPEN), 1);
  }

  int Draw(ITF_Symbol* symbol, Gis_ObjPtr<ITF_Geometry> geometry) {
    return Restoring(m_canvas.dc, [&] { return symbol->Draw(geometry); });
  }

  // The area drawn as one Polygon with a solid pen of `pen` pixels in the
  // outline colour and `brush` (made solid in the fill colour, or hollow).
  static QImage Expected(int pen, bool hollow) {
    Canvas c(kSize, kSize);
    HGDIOBJ p = CreatePen(PS_SOLID, pen, kOutline);
    HGDIOBJ b = hollow ? GetStockObject(NULL_BRUSH) : CreateSolidBrush(kFill);
    {
      SelectGuard usePen(c.dc, p), useBrush(c.dc, b);
      const POINT points[] = {{kLeft, kTop}, {kRight, kTop}, {kRight, kBottom}, {kLeft, kBottom}};
      Polygon(c.dc, points, 4);
    }
    DeleteObject(p);
    DeleteObject(b);
    return c.image.copy();
  }

  // Every pixel well inside the outline, with what it should show.
  template <class Expect>
  void ForInterior(Expect expect) {
    for (int y = kTop + 2; y < kBottom - 1; ++y)
      for (int x = kLeft + 2; x < kRight - 1; ++x) expect(x, y, m_canvas.At(x, y));
  }
};

TEST_F(FillSymbolDraw, HatchesMatchTheirPicturesAlignedToTheDeviceOrigin) {
  for (int32_t hatch = 0; hatch < 6; ++hatch) {
    SCOPED_TRACE(hatch);
    Gis_SimpleFillSymbol fill;
    Bind(fill, kFillHatched, hatch);
    EXPECT_EQ(Draw(&fill, Area()), 1);
    int wrong = 0;
    ForInterior([&](int x, int y, QRgb got) {
      const bool line = kHatchPictures[hatch][y % 8][x % 8] == '#';
      wrong += got != (line ? PixelOf(kFill) : 0xFFFFFFu);
    });
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(m_canvas.At(kLeft, kTop + 20), PixelOf(kOutline));
  }
}

// Fill style 2 with a hatch outside the table, and unknown fill styles,
// leave the interior to the brush the context holds.
TEST_F(FillSymbolDraw, WithoutABrushOfItsOwnTheContextsBrushPaints) {
  const struct {
    int32_t style, hatch;
  } cases[] = {{kFillHatched, 6}, {kFillHatched, -1}, {3, 0}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.style << " " << c.hatch);
    Gis_SimpleFillSymbol fill;
    Bind(fill, c.style, c.hatch);
    EXPECT_EQ(Draw(&fill, Area()), 1);
    int wrong = 0;
    ForInterior([&](int, int, QRgb got) { wrong += got != PixelOf(kBrush); });
    EXPECT_EQ(wrong, 0);
  }
}

// Outline pens: 0.3 mm is 1 pixel at 96 dpi (0.3 x 3.78 = 1.1), and 3 with
// a reference scale three times the current scale (3.4); a width of 0 is
// raised to 1.
TEST_F(FillSymbolDraw, SolidAndHollowInteriorsAndTheOutlineWidth) {
  const struct {
    const char* what;
    int32_t style;
    double width, zoom;
    int pen;
  } cases[] = {
      {"solid, 0.3 mm", kFillSolid, 0.3, 0, 1},
      {"hollow, 0.3 mm", kFillHollow, 0.3, 0, 1},
      {"solid, 0.3 mm at three times the reference", kFillSolid, 0.3, 3, 3},
      {"hollow, 0.3 mm at three times the reference", kFillHollow, 0.3, 3, 3},
      {"solid, 0 mm", kFillSolid, 0, 0, 1},
      {"solid, 1 mm", kFillSolid, 1, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double reference = c.zoom * m_trans->GetScale(nullptr);
    m_trans->SetReferenceScale(&reference);
    Gis_SimpleFillSymbol fill;
    Bind(fill, c.style);
    fill.SetOutlineWidth(&c.width);
    m_canvas.image.fill(Qt::white);
    EXPECT_EQ(Draw(&fill, Area()), 1);
    EXPECT_TRUE(m_canvas.image == Expected(c.pen, c.style == kFillHollow));
  }
}

// A polygon as an object, as a stream record and as a record in memory
// gives the same pixels; the stream form answers the record's bytes.
TEST_F(FillSymbolDraw, ObjectsStreamRecordsAndMemoryRecordsAgree) {
  Gis_SimpleFillSymbol fill;
  Bind(fill, kFillHatched, kHatchCross);
  const QImage white = m_canvas.image.copy();
  Gis_ObjPtr<ITF_Geometry> area =
      PolygonOf({Vertices({{10, 10}, {80, 20}, {40, 90}, {10, 10}})}).get();
  auto records = RecordsOf({area});
  const std::vector<unsigned char> bytes = BytesOf(records.get());

  EXPECT_EQ(Draw(&fill, area), 1);
  const QImage byObject = m_canvas.image.copy();
  EXPECT_FALSE(byObject == white);
  m_canvas.image.fill(Qt::white);
  EXPECT_EQ(Restoring(m_canvas.dc, [&] { return fill.DrawStream(records); }), bytes.size());
  EXPECT_EQ(records->GetPosition(), bytes.size());
  EXPECT_TRUE(m_canvas.image == byObject);
  m_canvas.image.fill(Qt::white);
  EXPECT_EQ(Restoring(m_canvas.dc, [&] { return fill.DrawRecord(bytes.data()); }), 1);
  EXPECT_TRUE(m_canvas.image == byObject);
}

TEST_F(FillSymbolDraw, XorModeIsAppliedAndTheContextsModeRestored) {
  Gis_SimpleFillSymbol fill;
  Bind(fill, kFillSolid);
  ASSERT_EQ(fill.Prepare(m_canvas.dc, m_trans.get(), R2_XORPEN), 1);
  const QImage white = m_canvas.image.copy();
  Draw(&fill, Area());
  EXPECT_FALSE(m_canvas.image == white);
  Draw(&fill, Area());
  EXPECT_TRUE(m_canvas.image == white);
}

TEST_F(FillSymbolDraw, RefusedDrawsPaintNothing) {
  Gis_SimpleFillSymbol fill;
  const uint8_t point[28] = {1};
  auto records = RecordsOf({Area()});
  EXPECT_EQ(fill.Draw(Area()), 0);  // unbound
  EXPECT_EQ(fill.DrawStream(records), 0u);
  EXPECT_EQ(records->GetPosition(), 0u);
  EXPECT_EQ(fill.DrawRecord(point), 0);

  Bind(fill, kFillSolid);
  HDC dc = m_canvas.dc;
  EXPECT_EQ(Restoring(dc, [&] { return fill.Draw(Gis_ObjPtr<ITF_Geometry>()); }), 0);
  EXPECT_EQ(Restoring(dc, [&] { return fill.DrawStream(Gis_ObjPtr<ITF_StreamX>()); }), 0u);
  EXPECT_EQ(Restoring(dc, [&] { return fill.DrawRecord(nullptr); }), 0);
  // A record the stream does not hold whole.
  auto cut = RecordBytes().U32(kGeometryRing).Member({At(10, 10), At(50, 10), At(50, 50)}).Cut(40);
  auto stream = cut.Stream();
  EXPECT_EQ(Restoring(dc, [&] { return fill.DrawStream(stream); }), 0u);
  EXPECT_EQ(stream->GetPosition(), 0u);
  EXPECT_TRUE(PaintedPixels().empty());
}

}  // namespace
