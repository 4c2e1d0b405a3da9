// The drawing layer against plain QPainter: 100,000 10-vertex polylines and
// 100,000 filled 10-vertex polygons on a 480x640 RGB32 surface, drawn once
// through the layer and once with one QPainter, in the same run; the ratio
// of their times is printed at the end (target: at most 1.3).
//
// Shapes are map-feature sized (draw_bench.h).
#include "gdi/gdi.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <string>

#include "bench_ratio.h"
#include "draw_bench.h"

namespace {

using namespace ombrix_bench;

constexpr int kShapes = kDrawShapes, kVertices = kDrawVertices;
const COLORREF kFill = RGB(90, 160, 230);

void LayerPolylines(benchmark::State& state) {
  const DrawShapes& s = TheDrawShapes();
  LayerCanvas canvas;
  for (auto _ : state)
    for (int i = 0; i < kShapes; ++i)
      Polyline(canvas.dc, &s.points[size_t(i * kVertices)], kVertices);
}

void LayerPolygons(benchmark::State& state) {
  const DrawShapes& s = TheDrawShapes();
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
  const DrawShapes& s = TheDrawShapes();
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
  TheDrawShapes();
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
