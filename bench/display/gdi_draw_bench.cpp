// The drawing layer against plain QPainter: 100,000 10-vertex polylines and
// 100,000 filled 10-vertex polygons on a 480x640 RGB32 surface, drawn once
// through the layer and once with one QPainter, in the same run; the ratio
// of their times is printed at the end (target: at most 1.3).
//
// Shapes are map-feature sized: each one's vertices lie within 64 pixels of
// a random centre, which may lie near the border so that clipping happens.
#include "gdi/gdi.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench_ratio.h"

namespace {

constexpr int kWidth = 480, kHeight = 640, kShapes = 100000, kVertices = 10, kReach = 32;

struct Shapes {
  std::vector<POINT> points;  // kShapes * kVertices
  std::vector<QPoint> qpoints;
  Shapes() {
    std::mt19937 random(12);
    std::uniform_int_distribution<int> cx(0, kWidth - 1), cy(0, kHeight - 1), d(-kReach, kReach);
    for (int s = 0; s < kShapes; ++s) {
      int x = cx(random), y = cy(random);
      for (int v = 0; v < kVertices; ++v) {
        POINT p{x + d(random), y + d(random)};
        points.push_back(p);
        qpoints.emplace_back(p.x, p.y);
      }
    }
  }
};

const Shapes& TheShapes() {
  static const Shapes shapes;
  return shapes;
}

const COLORREF kLine = RGB(200, 30, 30), kFill = RGB(90, 160, 230);

// A white surface with the layer's device context on it, the line pen
// selected; set back and freed after the timing.
struct LayerCanvas {
  QImage image{kWidth, kHeight, QImage::Format_RGB32};
  HDC dc;
  HPEN pen;
  HGDIOBJ oldPen;
  LayerCanvas() {
    image.fill(Qt::white);
    dc = CreateSurfaceDC(&image, 96, 96);
    pen = CreatePen(PS_SOLID, 1, kLine);
    oldPen = SelectObject(dc, pen);
  }
  ~LayerCanvas() {
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    DeleteDC(dc);
  }
};

// A white surface with one QPainter on it holding the same line colour.
struct PlainCanvas {
  QImage image{kWidth, kHeight, QImage::Format_RGB32};
  QPainter painter;
  PlainCanvas() {
    image.fill(Qt::white);
    painter.begin(&image);
    QPen pen(QColor(200, 30, 30), 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setCosmetic(true);  // Qt's fastest hairline
    painter.setPen(pen);
  }
};

void LayerPolylines(benchmark::State& state) {
  const Shapes& s = TheShapes();
  LayerCanvas canvas;
  for (auto _ : state)
    for (int i = 0; i < kShapes; ++i)
      Polyline(canvas.dc, &s.points[size_t(i * kVertices)], kVertices);
}

void QPainterPolylines(benchmark::State& state) {
  const Shapes& s = TheShapes();
  PlainCanvas canvas;
  QPainter& p = canvas.painter;
  for (auto _ : state)
    for (int i = 0; i < kShapes; ++i) p.drawPolyline(&s.qpoints[size_t(i * kVertices)], kVertices);
}

void LayerPolygons(benchmark::State& state) {
  const Shapes& s = TheShapes();
  LayerCanvas canvas;
  HBRUSH brush = CreateSolidBrush(kFill);
  HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
  for (auto _ : state)
    for (int i = 0; i < kShapes; ++i)
      Polygon(canvas.dc, &s.points[size_t(i * kVertices)], kVertices);
  SelectObject(canvas.dc, oldBrush);
  DeleteObject(brush);
}

void QPainterPolygons(benchmark::State& state) {
  const Shapes& s = TheShapes();
  PlainCanvas canvas;
  QPainter& p = canvas.painter;
  p.setBrush(QColor(90, 160, 230));
  for (auto _ : state)
    for (int i = 0; i < kShapes; ++i)
      p.drawPolygon(&s.qpoints[size_t(i * kVertices)], kVertices, Qt::OddEvenFill);
}

BENCHMARK(LayerPolylines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(QPainterPolylines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LayerPolygons)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(QPainterPolygons)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheShapes();
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  for (const char* kind : {"Polylines", "Polygons"}) {
    const std::string layer = std::string("Layer") + kind + "/iterations:3";
    const std::string plain = std::string("QPainter") + kind + "/iterations:3";
    if (const auto r = ombrix_bench::Ratio(seconds, layer, plain))
      std::printf("%s: layer / QPainter = %.2f (target <= 1.30)\n", kind, *r);
  }
  benchmark::Shutdown();
  return 0;
}
