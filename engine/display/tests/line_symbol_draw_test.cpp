// The line symbols' pixels at 96 dpi (3.78 pixels per mm): pen widths and
// offsets with the placement a composite imposes, the geometries they draw
// and refuse, lines read from streams cut to the visible extent, and points
// placed along a dash template. Every test ends with the fixture's check
// that the context's pen, brush and mode are as they were and no drawing
// object is left behind.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "display/gis_point_line_symbol.h"
#include "display/gis_point_symbol.h"
#include "display/gis_simple_line_symbol.h"
#include "display/gis_simple_point_symbol.h"
#include "drawing_fixture.h"
#include "test_dash_template.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Pixels per millimetre at 96 dpi without reference scale.
constexpr double kQ = 96 / 25.4;

class LineSymbolDrawing : public DrawingTest {
 protected:
  void Prepare(ITF_Symbol* symbol, int32_t rop2 = R2_COPYPEN) {
    ASSERT_EQ(symbol->Prepare(m_canvas.dc, m_trans.get(), rop2), 1);
  }
  void Clear() { m_canvas.image.fill(Qt::white); }
  // A polyline of the paths shown as `parts`.
  Gis_ObjPtr<ITF_Geometry> Lines(
      std::initializer_list<std::initializer_list<std::pair<double, double>>> parts) const {
    std::vector<std::vector<XY>> vertices;
    for (const auto& part : parts) vertices.push_back(Vertices(part));
    return PolylineOf(vertices).get();
  }
};

// The middle columns of the painted runs of row y, left to right.
std::vector<double> RunCentres(const PixelSet& painted, int y) {
  std::vector<double> centres;
  int first = -2, last = -2;
  auto close = [&] {
    if (first >= 0) centres.push_back((first + last) / 2.0);
  };
  for (const auto& [x, row] : painted) {
    if (row != y) continue;
    if (x != last + 1) {
      close();
      first = x;
    }
    last = x;
  }
  close();
  return centres;
}

// ---- the pen line

TEST_F(LineSymbolDrawing, PenWidthFollowsTheMillimetresAndThePlacementScale) {
  struct {
    double widthMm, placementScale;
    int pixels;
  } cases[] = {
      {0.3, 1.0, 1},                 // 0.3 x 3.78 truncated
      {1.0, 1.0, 3}, {1.0, 1.5, 3},  // trunc(1.5) x trunc(3.78)
      {1.0, 2.5, 6}, {0.0, 1.0, 1},  // at least a pixel
      {1.0, 0.5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.widthMm) + " mm at " + std::to_string(c.placementScale));
    Clear();
    Gis_SimpleLineSymbol line;
    const double zero = 0;
    line.SetWidth(&c.widthMm);
    line.SetPlacement(&zero, &c.placementScale);
    Prepare(&line);
    EXPECT_EQ(line.Draw(Path({{10, 50}, {90, 50}})), 1);
    const int w = c.pixels;
    EXPECT_EQ(PaintedPixels(), Reference(
                                   [](HDC dc) {
                                     const POINT points[2] = {{10, 50}, {90, 50}};
                                     Polyline(dc, points, 2);
                                   },
                                   w));
  }
}

// The line is shifted by placement scale x offset + placement offset:
// each case draws what an unplaced symbol of that offset draws, rows away
// from the geometry.
TEST_F(LineSymbolDrawing, PlacementScalesAndMovesTheOffset) {
  struct {
    double offset, placementOffset, placementScale, same;  // mm
  } cases[] = {
      {1.0, 0.0, 1.5, 1.5},
      {1.0, 0.5, 1.0, 1.5},
      {-1.0, 0.0, 1.5, -1.5},
      {2.0, -1.0, 1.0, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + ", " + std::to_string(c.placementOffset) + ", " +
                 std::to_string(c.placementScale));
    Clear();
    Gis_SimpleLineSymbol plain;
    plain.SetOffset(&c.same);
    Prepare(&plain);
    plain.Draw(Path({{10, 50}, {90, 50}}));
    const PixelSet expected = PaintedPixels();
    ASSERT_EQ(expected.size(), 80u);
    EXPECT_EQ(std::abs(expected.begin()->second - 50), int(std::lround(std::fabs(c.same) * kQ)));

    Clear();
    Gis_SimpleLineSymbol placed;
    placed.SetOffset(&c.offset);
    placed.SetPlacement(&c.placementOffset, &c.placementScale);
    Prepare(&placed);
    EXPECT_EQ(placed.Draw(Path({{10, 50}, {90, 50}})), 1);
    EXPECT_EQ(PaintedPixels(), expected);
  }
}

TEST_F(LineSymbolDrawing, DrawsPathsAndPolylinesOnly) {
  Gis_SimpleLineSymbol line;
  Prepare(&line);
  const Gis_ObjPtr<ITF_Geometry> polygon(
      PolygonOf({Vertices({{10, 10}, {60, 10}, {60, 60}, {10, 10}})}).get());
  struct {
    const char* what;
    Gis_ObjPtr<ITF_Geometry> geometry;
    int result;
  } refused[] = {
      {"ring", Ring({{10, 10}, {60, 10}, {60, 60}, {10, 10}}), 0},
      {"polygon", polygon, 0},
      {"point", Gis_ObjPtr<ITF_Geometry>(new Gis_Point(At(20, 20))), 0},
      {"path of one vertex", Path({{20, 20}}), 0},
      {"polyline of no parts", Lines({}), 1},
      {"null", Gis_ObjPtr<ITF_Geometry>(), 0},
  };
  for (const auto& c : refused) EXPECT_EQ(line.Draw(c.geometry), c.result) << c.what;
  EXPECT_TRUE(PaintedPixels().empty());

  EXPECT_EQ(line.Draw(Lines({{{10, 20}, {50, 20}}, {{10, 70}, {40, 40}}})), 1);
  EXPECT_EQ(PaintedPixels(), Reference([](HDC dc) {
              const POINT first[2] = {{10, 20}, {50, 20}}, second[2] = {{10, 70}, {40, 40}};
              Polyline(dc, first, 2);
              Polyline(dc, second, 2);
            }));
}

TEST_F(LineSymbolDrawing, UnboundAndUnboundAgainDrawNothing) {
  Gis_SimpleLineSymbol line;
  auto record = RecordsOf({Path({{10, 20}, {50, 20}})});
  const uint8_t* bytes = static_cast<const uint8_t*>(record->GetBuffer());
  EXPECT_EQ(line.Draw(Path({{10, 20}, {50, 20}})), 0);
  EXPECT_EQ(line.DrawStream(record), 0u);
  EXPECT_EQ(record->GetPosition(), 0u);
  EXPECT_EQ(line.DrawRecord(bytes), 0);
  Prepare(&line);
  EXPECT_EQ(line.Prepare(m_canvas.dc, nullptr, R2_COPYPEN), 1);
  EXPECT_EQ(line.Draw(Path({{10, 20}, {50, 20}})), 0);
  EXPECT_EQ(line.DrawStream(Gis_ObjPtr<ITF_StreamX>()), 0u);
  EXPECT_TRUE(PaintedPixels().empty());
}

// A record in memory is drawn solid on the geometry, template and offset
// left aside.
TEST_F(LineSymbolDrawing, RecordsInMemoryAreDrawnSolid) {
  Gis_SimpleLineSymbol line;
  const double offset = 2;
  line.SetOffset(&offset);
  line.SetTemplate(Dashes({1, 1}, 1.0).get());
  Prepare(&line);
  auto record = RecordsOf({Path({{10, 20}, {50, 20}})});
  EXPECT_EQ(line.DrawRecord(static_cast<const uint8_t*>(record->GetBuffer())), 1);
  EXPECT_EQ(PaintedPixels(), Box(10, 20, 50, 21));
}

// A line that needs the geometry (offset or template) and leaves the
// visible extent, be it a polyline or a path on its own, is drawn over its
// visible pieces only: as the piece from (10, 30) to the edge at x = 60
// is drawn. The view is 60 x 60 pixels of the 100 x 100 canvas. A plain
// line is drawn from the record, cut at the edge as well.
TEST_F(LineSymbolDrawing, StreamedLinesLeavingTheViewAreDrawnInsideIt) {
  SetFrame(60, 60);
  struct {
    const char* what;
    bool dashed;
    double offset;
    Gis_ObjPtr<ITF_Geometry> geometry;
  } cases[] = {
      {"dashed path", true, 0, Path({{10, 30}, {95, 30}})},
      {"dashed polyline", true, 0, Lines({{{10, 30}, {95, 30}}})},
      {"offset path", false, 1, Path({{10, 30}, {95, 30}})},
      {"dashed and offset path", true, -1, Path({{10, 30}, {95, 30}})},
      {"plain path", false, 0, Path({{10, 30}, {95, 30}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Gis_SimpleLineSymbol line;
    if (c.dashed) line.SetTemplate(Dashes({2, 1}, 1.0).get());
    line.SetOffset(&c.offset);
    Prepare(&line);
    Clear();
    line.Draw(Path({{10, 30}, {60, 30}}));
    const PixelSet expected = PaintedPixels();
    ASSERT_FALSE(expected.empty());

    Clear();
    auto record = RecordsOf({c.geometry});
    EXPECT_EQ(line.DrawStream(record), record->GetSize());
    EXPECT_EQ(record->GetPosition(), record->GetSize());
    EXPECT_EQ(PaintedPixels(), expected);
  }
}

TEST_F(LineSymbolDrawing, StreamedLinesInsideOrOutsideTheView) {
  SetFrame(60, 60);
  Gis_SimpleLineSymbol line;
  line.SetTemplate(Dashes({2, 1}, 1.0).get());
  Prepare(&line);
  // Wholly inside: drawn as the geometry object is.
  line.Draw(Path({{10, 30}, {50, 30}, {50, 10}}));
  const PixelSet inside = PaintedPixels();
  Clear();
  auto record = RecordsOf({Path({{10, 30}, {50, 30}, {50, 10}})});
  EXPECT_EQ(line.DrawStream(record), record->GetSize());
  EXPECT_EQ(PaintedPixels(), inside);
  // Wholly outside, and types the line does not draw: read, not drawn.
  Clear();
  for (auto geometry : {Path({{70, 30}, {95, 80}}), Ring({{10, 10}, {50, 10}, {50, 50}, {10, 10}}),
                        Gis_ObjPtr<ITF_Geometry>(new Gis_Point(At(20, 20)))}) {
    auto other = RecordsOf({geometry});
    EXPECT_EQ(line.DrawStream(other), other->GetSize());
  }
  EXPECT_TRUE(PaintedPixels().empty());
}

TEST_F(LineSymbolDrawing, XorModeIsAppliedAndTheContextsModeRestored) {
  Gis_SimpleLineSymbol line;
  const double width = 1;
  line.SetWidth(&width);
  Prepare(&line, R2_XORPEN);
  line.Draw(Path({{10, 50}, {90, 50}}));
  EXPECT_FALSE(PaintedPixels().empty());
  line.Draw(Path({{10, 50}, {90, 50}}));
  EXPECT_TRUE(PaintedPixels().empty());
}

// ---- the point line

// The default symbol puts a dot (a circle of radius 1 on a 1-pixel pen) at
// the start of every 1 mm drawn interval: one every 2 mm, 7.56 pixels,
// the first on the first vertex and none on the last, which lies in a gap.
TEST_F(LineSymbolDrawing, PointLineDotsEveryTwoMillimetres) {
  Gis_PointLineSymbol points;
  Prepare(&points);
  EXPECT_EQ(points.Draw(Path({{10, 50}, {90, 50}})), 1);
  EXPECT_EQ(PaintedPixels(), Reference([](HDC dc) {
              for (int k = 0; 10 + 2 * k * kQ < 90; ++k) {
                const int x = int(10 + 2 * k * kQ);
                Ellipse(dc, x - 1, 49, x + 1, 51);
              }
            }));
  // A dot covers its point's pixel and the one to the left.
  const std::vector<double> centres = RunCentres(PaintedPixels(), 50);
  ASSERT_EQ(centres.size(), 11u);
  EXPECT_EQ(centres.front(), 9.5);
  for (size_t i = 1; i < centres.size(); ++i)
    EXPECT_NEAR(centres[i] - centres[i - 1], 2 * kQ, 0.6) << i;
  EXPECT_LT(centres.back(), 88);
}

// An interval of n units gets n points a unit apart, the pattern carrying
// on around the corner.
TEST_F(LineSymbolDrawing, PointLinePlacesAPointPerUnitOfEachInterval) {
  Gis_PointLineSymbol points;
  points.SetTemplate(Dashes({3, 2}, 2.0).get());  // 6 mm on, 4 mm off
  Prepare(&points);
  EXPECT_EQ(points.Draw(Path({{10, 20}, {40, 20}, {40, 70}})), 1);
  // 0, 2 and 4 mm along the first segment, which ends 1.9 mm into the gap;
  // the gap keeps its whole units only (none), so the second segment
  // starts with all of it and has points at 4, 6 and 8 mm.
  EXPECT_EQ(PaintedPixels(), Reference([](HDC dc) {
              for (double mm : {0, 2, 4}) {
                const int x = int(10 + mm * kQ);
                Ellipse(dc, x - 1, 19, x + 1, 21);
              }
              for (double mm : {4, 6, 8}) {
                const int y = int(20 + mm * kQ);
                Ellipse(dc, 39, y - 1, 41, y + 1);
              }
            }));
}

// The placement scale grows the points (and their pens, by its whole part)
// but not the steps between them; a point symbol set later takes it too.
TEST_F(LineSymbolDrawing, PointLinePlacementScaleReachesThePointSymbol) {
  const double zero = 0, two = 2;
  auto expected = Reference(
      [](HDC dc) {
        for (int k = 0; 10 + 2 * k * kQ < 90; ++k) {
          const int x = int(10 + 2 * k * kQ);
          Ellipse(dc, x - 3, 47, x + 3, 53);
        }
      },
      2);
  for (bool later : {false, true}) {
    SCOPED_TRACE(later ? "point symbol set afterwards" : "its own point symbol");
    Clear();
    Gis_PointLineSymbol points;
    points.SetPlacement(&zero, &two);
    if (later)
      points.SetPointSymbol(Gis_ObjPtr<ITF_PointSymbol>(new Gis_SimplePointSymbol()).get());
    Prepare(&points);
    EXPECT_EQ(points.Draw(Path({{10, 50}, {90, 50}})), 1);
    EXPECT_EQ(PaintedPixels(), expected);
  }
}

TEST_F(LineSymbolDrawing, PointLineOffsetMovesThePointsSideways) {
  Gis_PointLineSymbol same;
  const double oneAndHalf = 1.5, one = 1, half = 0.5, unscaled = 1;
  same.SetOffset(&oneAndHalf);
  Prepare(&same);
  same.Draw(Path({{10, 50}, {90, 50}}));
  const PixelSet expected = PaintedPixels();
  std::set<int> rows;
  for (const auto& pixel : expected) rows.insert(pixel.second);
  // Dots of radius 1 cover the row of their point and the one above.
  ASSERT_EQ(rows.size(), 2u);
  const int row = *rows.rbegin();
  EXPECT_EQ(row, 55);  // 5.67 pixels to the side, truncated
  EXPECT_EQ(RunCentres(expected, row).size(), 11u);

  Clear();
  Gis_PointLineSymbol placed;
  placed.SetOffset(&one);
  placed.SetPlacement(&half, &unscaled);
  Prepare(&placed);
  EXPECT_EQ(placed.Draw(Path({{10, 50}, {90, 50}})), 1);
  EXPECT_EQ(PaintedPixels(), expected);
}

// A polyline answers for its last part; what the point line does not place
// along, and a point line without point symbol or template, give 0.
TEST_F(LineSymbolDrawing, PointLineResultsAndRefusals) {
  Gis_PointLineSymbol points;
  EXPECT_EQ(points.Draw(Path({{10, 50}, {90, 50}})), 0);  // unbound
  Prepare(&points);
  struct {
    const char* what;
    Gis_ObjPtr<ITF_Geometry> geometry;
    int result;
  } cases[] = {
      {"short last part", Lines({{{10, 50}, {90, 50}}, {{5, 5}}}), 0},
      {"long last part", Lines({{{5, 5}}, {{10, 50}, {90, 50}}}), 1},
      {"no parts", Lines({}), 0},
      {"path of one vertex", Path({{10, 50}}), 0},
      {"ring", Ring({{10, 10}, {60, 10}, {60, 60}, {10, 10}}), 0},
      {"null", Gis_ObjPtr<ITF_Geometry>(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(points.Draw(c.geometry), c.result) << c.what;
  auto record = RecordsOf({Path({{10, 50}, {90, 50}})});
  Clear();
  EXPECT_EQ(points.DrawStream(record), record->GetSize());
  EXPECT_EQ(RunCentres(PaintedPixels(), 50).size(), 11u);
  EXPECT_EQ(points.DrawRecord(static_cast<const uint8_t*>(record->GetBuffer())), 0);

  // A record whose members gave nothing: no point symbol, no template.
  Clear();
  auto saved = NewStream();
  points.Save(saved.get(), nullptr);
  const std::string body = Hex(saved.get());
  for (const std::string& empty :
       {body.substr(0, 50) + "0000000000000000" + body.substr(body.size() - 2 * 74),
        body.substr(0, body.size() - 2 * 74) + "00"}) {
    Gis_PointLineSymbol loaded;
    auto s = StreamOf(empty);
    ASSERT_EQ(loaded.Load(s.get(), nullptr), empty.size() / 2);
    Prepare(&loaded);
    EXPECT_EQ(loaded.Draw(Path({{10, 50}, {90, 50}})), 0);
    record->Seek(0, kSeekBegin);
    EXPECT_EQ(loaded.DrawStream(record), 0u);
    EXPECT_EQ(record->GetPosition(), 0u);
  }
  EXPECT_TRUE(PaintedPixels().empty());
}

// A point shape that, when first drawn, has another point line draw: a
// draw inside a draw, as two views drawing at once would interleave.
class NestingDot final : public Gis_PointSymbolOf<NestingDot, ITF_SimplePointSymbol, NoShape> {
 public:
  static constexpr const wchar_t* kClassName = L"NestingDot";
  static constexpr const wchar_t* kNames[] = {L"ITF_Obj", L"ITF_Symbol", L"ITF_PointSymbol"};

  NestingDot() : Gis_PointSymbolOf(-1, 1) {}
  int SetSize(const double*) override { return 0; }
  int GetSize(double*) override { return 0; }
  void DrawAt(const PointPass& pass, int32_t x, int32_t y) {
    Ellipse(pass.dc, x - 1, y - 1, x + 1, y + 1);
    if (!m_inner) return;
    Gis_ObjPtr<ITF_Symbol> inner = m_inner;
    m_inner = nullptr;
    inner->Draw(m_innerPath);
  }

  Gis_ObjPtr<ITF_Symbol> m_inner;
  Gis_ObjPtr<ITF_Geometry> m_innerPath;
};

// Each point line places its own point symbol for its whole walk, also
// when another point line draws in the middle of it.
TEST_F(LineSymbolDrawing, PointLinesDrawnOneInsideTheOtherKeepTheirPointSymbols) {
  constexpr COLORREF kOuter = RGB(0, 160, 0), kInner = RGB(0, 0, 160);
  Gis_ObjPtr<Gis_PointLineSymbol> inner(new Gis_PointLineSymbol());
  inner->SetColor(kInner);
  Prepare(inner.get());
  Gis_ObjPtr<NestingDot> dot(new NestingDot());
  dot->SetColor(kOuter);
  dot->m_inner = inner.get();
  dot->m_innerPath = Path({{10, 80}, {90, 80}});
  Gis_PointLineSymbol outer;
  outer.SetPointSymbol(dot.get());
  Prepare(&outer);

  EXPECT_EQ(outer.Draw(Path({{10, 50}, {90, 50}})), 1);
  EXPECT_FALSE(dot->m_inner);
  const PixelSet outerDots = OfColour(m_canvas.image, PixelOf(kOuter));
  const PixelSet innerDots = OfColour(m_canvas.image, PixelOf(kInner));
  EXPECT_EQ(RunCentres(outerDots, 50).size(), 11u);
  EXPECT_EQ(RunCentres(innerDots, 80).size(), 11u);
  EXPECT_TRUE(Minus(outerDots, Box(0, 48, 100, 53)).empty());
  EXPECT_TRUE(Minus(innerDots, Box(0, 78, 100, 83)).empty());
}

}  // namespace
