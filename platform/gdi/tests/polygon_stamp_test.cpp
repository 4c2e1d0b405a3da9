// Small polygons that come again are drawn from stamps kept between
// draws: whatever the shape, pen, brush and place, and however often a
// shape comes, the pixels are those Qt paints for the polygon with the pen
// GDI promises (round ends and joins for a wide pen) and the brush.
#include "gdi/gdi.h"
#include "gdi/select_guard.h"
#include "pixels.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <limits>
#include <random>
#include <vector>

namespace {

constexpr int kSide = 48;

// The pen and brush of one polygon: width 0 is the null pen.
struct Tools {
  int penWidth;
  COLORREF pen;
  bool hollow;
  COLORREF brush;
};

QColor ToColour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

void DrawWithQt(QImage& image, const std::vector<POINT>& points, const Tools& tools) {
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(ToColour(tools.pen), tools.penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(tools.penWidth ? pen : QPen(Qt::NoPen));
  p.setBrush(tools.hollow ? QBrush(Qt::NoBrush) : QBrush(ToColour(tools.brush)));
  std::vector<QPoint> qpoints;
  for (const POINT& pt : points) qpoints.emplace_back(pt.x, pt.y);
  p.drawPolygon(qpoints.data(), int(qpoints.size()), Qt::OddEvenFill);
}

void DrawWithGdi(HDC dc, const std::vector<POINT>& points, const Tools& tools) {
  HPEN pen = tools.penWidth ? CreatePen(PS_SOLID, tools.penWidth, tools.pen)
                            : static_cast<HPEN>(GetStockObject(NULL_PEN));
  HBRUSH brush = tools.hollow ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))
                              : CreateSolidBrush(tools.brush);
  {
    SelectGuard keepPen(dc, pen), keepBrush(dc, brush);
    EXPECT_TRUE(Polygon(dc, points.data(), int(points.size())));
  }
  DeleteObject(pen);
  DeleteObject(brush);
}

std::vector<POINT> Moved(std::vector<POINT> points, int dx, int dy) {
  for (POINT& p : points) p = POINT{p.x + dx, p.y + dy};
  return points;
}

// Draws each polygon with both and compares the whole images after each.
void ExpectSameAsQt(Canvas& canvas, QImage& expected, const std::vector<POINT>& points,
                    const Tools& tools, const char* name) {
  DrawWithGdi(canvas.dc, points, tools);
  DrawWithQt(expected, points, tools);
  EXPECT_EQ(canvas.image, expected)
      << name << " pen " << tools.penWidth << " at " << points[0].x << "," << points[0].y;
}

TEST(PolygonStamps, DrawWhatThePainterDraws) {
  const struct {
    const char* name;
    std::vector<POINT> points;
  } shapes[] = {
      // A layer's squares zoomed out: sides of one or two pixels, closed.
      {"square 1 x 1", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
      {"square 2 x 1", {{0, 1}, {2, 1}, {2, 0}, {0, 0}, {0, 1}}},
      {"square 2 x 2", {{0, 2}, {2, 2}, {2, 0}, {0, 0}, {0, 2}}},
      {"square 3 x 3", {{0, 0}, {3, 0}, {3, 3}, {0, 3}}},
      {"triangle", {{0, 0}, {6, 0}, {0, 3}}},
      {"bow tie", {{0, 0}, {6, 6}, {6, 0}, {0, 6}}},
      {"alternate fill leaves the inner square open",
       {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}, {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}}},
      {"two points", {{0, 0}, {4, 3}}},
      {"one place", {{2, 2}, {2, 2}, {2, 2}}},
      {"as wide as a stamp goes", {{0, 0}, {16, 0}, {16, 16}, {0, 16}}},
      {"wider", {{0, 0}, {17, 0}, {17, 4}, {0, 4}}},
  };
  const Tools tools[] = {
      {2, RGB(0x19, 0x19, 0x70), false, RGB(0x8C, 0xE6, 0xA0)},
      {3, RGB(200, 30, 30), false, RGB(160, 230, 140)},
      {4, RGB(0, 0, 255), true, 0},
      {8, RGB(10, 200, 10), false, RGB(250, 250, 0)},
      {9, RGB(10, 200, 10), false, RGB(250, 250, 0)},  // wider than a stamp's pen
      {0, 0, false, RGB(255, 0, 255)},
  };
  for (const auto& shape : shapes) {
    for (const Tools& t : tools) {
      Canvas canvas(kSide, kSide);
      QImage expected = canvas.image.copy();
      // In the middle: painted the first time, stamped the second, from
      // the stamp in other colours the third; then cut by each edge.
      for (const POINT at : {POINT{14, 14}, POINT{20, 22}})
        ExpectSameAsQt(canvas, expected, Moved(shape.points, at.x, at.y), t, shape.name);
      const Tools recoloured{t.penWidth, RGB(255, 0, 0), t.hollow, RGB(0, 0, 0)};
      ExpectSameAsQt(canvas, expected, Moved(shape.points, 24, 10), recoloured, shape.name);
      for (const POINT at :
           {POINT{-2, 20}, POINT{20, -2}, POINT{kSide - 5, 20}, POINT{20, kSide - 5}})
        ExpectSameAsQt(canvas, expected, Moved(shape.points, at.x, at.y), t, shape.name);
    }
  }
}

// A vertex as far off as the view's conversion saturates to leaves the
// polygon to the painter, without an overflow on the way.
TEST(PolygonStamps, FarOffVertices) {
  constexpr LONG kFar = std::numeric_limits<LONG>::max();
  Canvas canvas(kSide, kSide);
  QImage expected = canvas.image.copy();
  const Tools tools{2, RGB(0, 0, 0), false, RGB(0, 200, 0)};
  ExpectSameAsQt(canvas, expected, {{-kFar, 10}, {kFar, 12}, {20, 30}}, tools, "across");
  ExpectSameAsQt(canvas, expected, {{kFar - 1, kFar - 1}, {kFar, kFar - 1}, {kFar, kFar}}, tools,
                 "beyond");
}

// Shapes of every kind, each at three places (painted, stamped, drawn from
// the stamp), more of them than a thread keeps, so that the kept ones are
// dropped and seen anew.
TEST(PolygonStamps, ManyShapesAnywhere) {
  std::mt19937 random(124);
  auto below = [&](int n) { return int(random() % unsigned(n)); };
  Canvas canvas(kSide, kSide);
  QImage expected = canvas.image.copy();
  for (int i = 0; i < 1200 && !HasFailure(); ++i) {
    std::vector<POINT> shape(size_t(2 + below(8)));
    const int span = 1 + below(12);
    for (POINT& p : shape) p = POINT{below(span + 1), below(span + 1)};
    const int penWidth = below(5) == 0 ? 0 : 2 + below(7);
    const bool hollow = below(4) == 0;
    for (int place = 0; place < 3; ++place) {
      const Tools tools{penWidth, RGB(below(256), 0, 90), hollow, RGB(0, below(256), 200)};
      const std::vector<POINT> points =
          Moved(shape, below(kSide + 8) - 4 - span / 2, below(kSide + 8) - 4 - span / 2);
      ExpectSameAsQt(canvas, expected, points, tools, "random");
    }
  }
}

}  // namespace
