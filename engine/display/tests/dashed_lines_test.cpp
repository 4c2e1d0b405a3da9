// Dashed and offset lines: the pattern in pixels at 96 dpi, how it carries
// from segment to segment in whole units, wide dashes as rectangles with
// round dots, offsets, the reference scale, and templates the walk cannot
// or need not step through.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "display/dashed_lines.h"
#include "display/gis_display_trans.h"
#include "drawing_fixture.h"
#include "geometry/plane_geometry.h"
#include "test_dash_template.h"

using namespace korvath_map;
using namespace korvath_map::test;

namespace {

// Pixels per millimetre at 96 dpi without reference scale.
constexpr double kQ = 96 / 25.4;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct PixelRun {
  int first;   // x of its first pixel
  int length;  // pixels
  bool operator==(const PixelRun&) const = default;
};

// The runs of painted pixels along row y, left to right.
std::vector<PixelRun> RunsInRow(const QImage& image, int y) {
  std::vector<PixelRun> runs;
  for (int x = 0; x < image.width(); ++x) {
    if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
    if (runs.empty() || runs.back().first + runs.back().length != x) runs.push_back({x, 0});
    ++runs.back().length;
  }
  return runs;
}

// A piece handed to the callback.
struct Piece {
  double fromX, fromY, toX, toY;
  int32_t units;
};

class DashedLines : public DrawingTest {
 protected:
  int32_t Draw(Gis_ObjPtr<ITF_Geometry> path, Gis_ObjPtr<ITF_LineSimpleTemplate> dashes,
               const double* offsetMm = nullptr) {
    Gis_ObjPtr<ITF_Path> line;
    line.QueryFrom(path.get(), L"ITF_Path");
    return DrawPath(line, m_trans, m_canvas.dc, dashes, offsetMm);
  }

  // The pieces a walk of the segments hands over, and the state after it.
  std::vector<Piece> Walk(Gis_ObjPtr<ITF_LineSimpleTemplate> dashes, double p,
                          const std::vector<PlanePoint>& points, DashState& state) {
    std::vector<Piece> pieces;
    const DashCallback collect = [&](const double* from, const double* to, int32_t units) {
      pieces.push_back({from[0], from[1], to[0], to[1], units});
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const double from[2] = {points[i].x, points[i].y};
      const double to[2] = {points[i + 1].x, points[i + 1].y};
      DrawDashedSegment(m_canvas.dc, p, dashes, state, from, to, collect);
    }
    return pieces;
  }
};

void ExpectPieces(const std::vector<Piece>& got, const std::vector<Piece>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].fromX, want[i].fromX, 1e-9);
    EXPECT_NEAR(got[i].fromY, want[i].fromY, 1e-9);
    EXPECT_NEAR(got[i].toX, want[i].toX, 1e-9);
    EXPECT_NEAR(got[i].toY, want[i].toY, 1e-9);
    EXPECT_EQ(got[i].units, want[i].units);
  }
}

// 1 mm on, 1 mm off at 3.78 pixels per mm: pieces that start and end at
// fractions of a pixel, drawn from and to the truncated points.
TEST_F(DashedLines, OneOneTemplateAt96DpiGivesRunsOfThreeOrFourPixels) {
  EXPECT_EQ(Draw(Path({{10, 20}, {90, 20}}), Dashes({1, 1}, 1.0)), 1);
  PixelSet expected;
  for (int k = 0; 10 + 2 * k * kQ < 90; ++k)
    expected = Unite(expected, Box(int(10 + 2 * k * kQ), 20, int(10 + (2 * k + 1) * kQ), 21));
  EXPECT_EQ(PaintedPixels(), expected);
  const std::vector<PixelRun> runs = RunsInRow(m_canvas.image, 20);
  ASSERT_EQ(runs.size(), 11u);
  EXPECT_EQ(runs[0].first, 10);
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(runs[i].length == 3 || runs[i].length == 4);
    if (i > 0) {
      const int gap = runs[i].first - (runs[i - 1].first + runs[i - 1].length);
      EXPECT_TRUE(gap == 3 || gap == 4) << gap;
    }
  }
}

// The state keeps whole units: an interval of 3 entered 1.5 deep goes on
// with 2 units left (3.5 in all); one entered 0.5 deep starts over (3.5
// in all as well). At 10 pixels per mm a unit of 1 mm is 10 pixels.
TEST_F(DashedLines, PatternCarriesAcrossSegmentsInWholeUnits) {
  struct Case {
    std::string name;
    double corner;  // x where the first segment ends
    std::vector<Piece> pieces;
  } cases[] = {
      {"1.5 units deep",
       15,
       {{0, 0, 15, 0, 1}, {15, 0, 35, 0, 2}, {45, 0, 75, 0, 3}, {85, 0, 100, 0, 1}}},
      {"0.5 unit deep",
       5,
       {{0, 0, 5, 0, 0}, {5, 0, 35, 0, 3}, {45, 0, 75, 0, 3}, {85, 0, 100, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DashState state;
    ExpectPieces(Walk(Dashes({3, 1}, 1.0), 10.0, {{0, 0}, {c.corner, 0}, {100, 0}}, state),
                 c.pieces);
    EXPECT_EQ(state.index, 0);
    EXPECT_EQ(state.offset, 1);
  }
  EXPECT_EQ(PaintedPixels(), PixelSet());
}

// A pen wider than 3 pixels draws each dash as a filled rectangle of the
// pen's width in its colour, and a round dot where a segment starts in a
// drawn interval; what it made for that is gone afterwards. (At 4 pixels
// the dot fills its box; at 8 it shows its roundness.)
TEST_F(DashedLines, WidePenDrawsRectanglesAndRoundDots) {
  for (int width : {4, 8}) {
    SCOPED_TRACE(width);
    UsePen(width);
    m_canvas.image.fill(Qt::white);
    const int live = GdiLiveObjectCount();
    EXPECT_EQ(Draw(Path({{10, 20}, {60, 20}, {60, 70}}), Dashes({4, 2}, 1.0)), 1);
    EXPECT_EQ(GdiLiveObjectCount(), live);
    const int h = width / 2;
    auto across = [h](HDC dc, double x0, double x1) {
      const POINT p[] = {
          {int(x0), 20 + h}, {int(x0), 20 - h}, {int(x1), 20 - h}, {int(x1), 20 + h}};
      Polygon(dc, p, 4);
    };
    auto down = [h](HDC dc, double y0, double y1) {
      const POINT p[] = {
          {60 - h, int(y0)}, {60 + h, int(y0)}, {60 + h, int(y1)}, {60 - h, int(y1)}};
      Polygon(dc, p, 4);
    };
    const PixelSet expected = Reference([&](HDC dc) {
      // 50 pixels are 13.2 mm: on 4, off 2, on 4, off 2, then 1.2 of the
      // next 4, of which the second segment carries 1 whole unit on.
      across(dc, 10, 10 + 4 * kQ);
      across(dc, 10 + 6 * kQ, 10 + 10 * kQ);
      across(dc, 10 + 12 * kQ, 60);
      Ellipse(dc, 10 - h, 20 - h, 10 + h, 20 + h);
      down(dc, 20, 20 + 3 * kQ);
      down(dc, 20 + 5 * kQ, 20 + 9 * kQ);
      down(dc, 20 + 11 * kQ, 70);
      Ellipse(dc, 60 - h, 20 - h, 60 + h, 20 + h);
    });
    EXPECT_EQ(PaintedPixels(), expected);
    EXPECT_EQ(OfColour(m_canvas.image, PixelOf(kPen)), expected);
  }
  EXPECT_EQ(m_canvas.At(6, 16), 0xFFFFFFu);
  EXPECT_NE(m_canvas.At(6, 20), 0xFFFFFFu);
}

// Values the template's setters refuse (a loaded template may still hold
// them) would make the walk run backwards or forever: the line is drawn
// solid, and a point-line symbol is handed the whole segment.
TEST_F(DashedLines, TemplatesTheSettersRefuseDrawSolid) {
  const PixelSet solid = Reference([](HDC dc) {
    const POINT p[] = {{10, 20}, {60, 20}, {60, 70}};
    Polyline(dc, p, 3);
  });
  struct Case {
    std::string name;
    Gis_ObjPtr<ITF_LineSimpleTemplate> dashes;
  } cases[] = {
      {"no template", {}},
      {"no intervals", Dashes({}, 1.0)},
      {"interval 0", Dashes({0}, 1.0)},
      {"interval -1", Dashes({2, -1}, 1.0)},
      {"interval 101", Dashes({1, 101}, 1.0)},
      {"interval -2^31", Dashes({INT32_MIN, 1}, 1.0)},
      {"unit 0.005", Dashes({1, 1}, 0.005)},
      {"unit 0", Dashes({1, 1}, 0.0)},
      {"unit -1", Dashes({1, 1}, -1.0)},
      {"unit NaN", Dashes({1, 1}, kNaN)},
      {"unit infinite", Dashes({1, 1}, kInf)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_canvas.image.fill(Qt::white);
    EXPECT_EQ(Draw(Path({{10, 20}, {60, 20}, {60, 70}}), c.dashes), 1);
    EXPECT_EQ(PaintedPixels(), solid);
    DashState state{1, 0};
    ExpectPieces(Walk(c.dashes, kQ, {{0, 0}, {30, 40}}, state), {{0, 0, 30, 40, 50}});
    EXPECT_EQ(state.index, 1);
  }
}

// A whole pattern shorter than a pixel cannot be seen and would take a
// step per fraction of a pixel: each segment is drawn solid, and a
// point-line symbol is handed it as one piece of its length in pixels.
TEST_F(DashedLines, PatternShorterThanAPixelDrawsTheSegmentSolid) {
  auto tiny = Dashes({1, 1}, 0.01);  // 0.076 pixel per period
  EXPECT_EQ(Draw(Path({{10, 20}, {60, 20}, {60, 70}}), tiny), 1);
  EXPECT_EQ(PaintedPixels(), Reference([](HDC dc) {
              const POINT p[] = {{10, 20}, {60, 20}, {60, 70}};
              Polyline(dc, p, 3);
            }));
  DashState state;
  ExpectPieces(Walk(tiny, kQ, {{0, 0}, {30, 40}, {30.3, 40.4}, {30.3, 40.4}}, state),
               {{0, 0, 30, 40, 50}, {30, 40, 30.3, 40.4, 1}});
  EXPECT_EQ(state.index, 0);
  EXPECT_EQ(state.offset, 0);
  // The same pattern at 200 pixels per mm is walked.
  EXPECT_EQ(Walk(tiny, 200.0, {{0, 0}, {10, 0}}, state).size(), 3u);
}

TEST_F(DashedLines, OffsetsByTable) {
  struct Case {
    std::string name;
    std::optional<double> offsetMm;
    int row;
  } cases[] = {
      {"none", std::nullopt, 50},
      {"0", 0.0, 50},
      // Up to 1e-7 mm the line lies on the geometry itself.
      {"1e-7", 1e-7, 50},
      {"-1e-7", -1e-7, 50},
      {"NaN", kNaN, 50},
      // 2 mm are 7.56 pixels, to the left of travel (down on the device),
      // rounded half up.
      {"2", 2.0, 58},
      {"-2", -2.0, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_canvas.image.fill(Qt::white);
    EXPECT_EQ(Draw(Path({{10, 50}, {90, 50}}), {}, c.offsetMm ? &*c.offsetMm : nullptr), 1);
    EXPECT_EQ(PaintedPixels(), Box(10, c.row, 90, c.row + 1));
  }
}

// With a reference scale of 1000 at a scale of 2000, dashes and offsets
// are half their nominal size.
TEST_F(DashedLines, ReferenceScaleHalvesDashesAndOffsets) {
  const double scale = 2000.0;
  m_trans->SetScale(&scale);
  auto path = [&](double y) {
    Gis_ObjPtr<Gis_Path> made(new Gis_Path());
    for (double x : {10.5, 89.5}) {
      const double device[2] = {x, y + 0.5};
      Gis_PointXYZ p{0, 0, 0};
      DevicePointToMapD(m_trans.get(), device, &p.x);
      made->AddPoint(&p, 0);
    }
    return Gis_ObjPtr<ITF_Geometry>(made.get());
  };
  struct Case {
    std::string name;
    double reference;
    int minDash, maxDash;  // pixels
    int offsetRow;         // of a 2 mm offset
  } cases[] = {
      {"nominal", 0.0, 15, 16, 58},
      {"halved", 1000.0, 7, 8, 54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_trans->SetReferenceScale(&c.reference);
    m_canvas.image.fill(Qt::white);
    EXPECT_EQ(Draw(path(50), Dashes({4, 4}, 1.0)), 1);
    const std::vector<PixelRun> runs = RunsInRow(m_canvas.image, 50);
    ASSERT_GE(runs.size(), 3u);
    for (size_t i = 0; i + 1 < runs.size(); ++i) {
      EXPECT_GE(runs[i].length, c.minDash) << i;
      EXPECT_LE(runs[i].length, c.maxDash) << i;
    }
    m_canvas.image.fill(Qt::white);
    const double offset = 2.0;
    EXPECT_EQ(Draw(path(50), {}, &offset), 1);
    EXPECT_EQ(PaintedPixels(), Box(10, c.offsetRow, 89, c.offsetRow + 1));
  }
}

TEST_F(DashedLines, ShortPathsDrawNothing) {
  EXPECT_EQ(Draw(Path({{10, 10}}), {}), 0);
  EXPECT_EQ(Draw(Path({}), Dashes({1, 1}, 1.0)), 0);
  // Two vertices on one device point: a one-point Polyline, which shows
  // nothing, or no segment to walk.
  EXPECT_EQ(Draw(Path({{10, 10}, {10.6, 10.2}}), {}), 1);
  EXPECT_EQ(Draw(Path({{10, 10}, {10.6, 10.2}}), Dashes({1, 1}, 1.0)), 1);
  const double offset = 2.0;
  EXPECT_EQ(Draw(Path({{10, 10}, {10.6, 10.2}}), {}, &offset), 1);
  EXPECT_EQ(DrawPath({}, m_trans, m_canvas.dc, {}, nullptr), 0);
  Gis_ObjPtr<ITF_Path> line;
  line.QueryFrom(Path({{10, 10}, {50, 50}}).get(), L"ITF_Path");
  EXPECT_EQ(DrawPath(line, {}, m_canvas.dc, {}, nullptr), 0);
  EXPECT_EQ(DrawPath(line, m_trans, nullptr, {}, nullptr), 0);
  EXPECT_EQ(PaintedPixels(), PixelSet());
}

TEST_F(DashedLines, WalksThatDrawNothing) {
  auto dashes = Dashes({2, 2}, 1.0, 0);
  DashState state;
  // Starting with a gap: the drawn intervals are the odd ones.
  ExpectPieces(Walk(dashes, 10.0, {{0, 0}, {100, 0}}, state),
               {{20, 0, 40, 0, 2}, {60, 0, 80, 0, 2}});
  EXPECT_EQ(state.index, 1);

  struct Case {
    std::string name;
    DashState state;
    std::vector<PlanePoint> points;
  } cases[] = {
      {"an interval the template does not have", {5, 0}, {{0, 0}, {100, 0}}},
      {"a negative interval", {-1, 0}, {{0, 0}, {100, 0}}},
      {"a start that is not a number", {0, 0}, {{kNaN, 0}, {100, 0}}},
      {"an infinite end", {0, 0}, {{0, 0}, {kInf, 0}}},
      {"no length", {0, 0}, {{7, 7}, {7, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DashState s = c.state;
    EXPECT_TRUE(Walk(Dashes({1, 1}, 1.0), 10.0, c.points, s).empty());
    EXPECT_EQ(s.index, c.state.index);
    EXPECT_EQ(s.offset, c.state.offset);
  }
  const double from[2] = {10, 10}, to[2] = {50, 10};
  DrawDashedSegment(nullptr, kQ, dashes, state, from, to);
  DrawDashedSegment(m_canvas.dc, kQ, dashes, state, nullptr, to);
  EXPECT_EQ(PaintedPixels(), PixelSet());
  EXPECT_EQ(dashes->GetRefCount(), 1u);
}

}  // namespace
