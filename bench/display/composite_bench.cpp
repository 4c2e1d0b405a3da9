// The composite symbols against plain QPainter: 100,000 10-vertex
// polylines through the default line composite (one 0.3 mm simple line,
// a 1-pixel pen at 96 dpi) and 100,000 10-vertex polygons through a
// hatched fill composite (one simple fill of fill style 2), on a 480x640
// RGB32 surface, as geometries and as stream records; the same shapes
// drawn with one QPainter in the same run are the reference. The ratios
// of their times are printed at the end (target: at most 2).
//
// Shapes are map-feature sized (draw_bench.h). The view shows map point
// (x, 640 - y) at device pixel (x, y). The members are made by class name,
// as the composites make them.
#include "gdi/gdi.h"

#include <benchmark/benchmark.h>

#include <QBrush>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "core/gis_class_registry.h"
#include "core/gis_memory_stream.h"
#include "display/gis_display_trans.h"
#include "display/gis_multi_fill_symbol.h"
#include "display/gis_multi_line_symbol.h"
#include "draw_bench.h"
#include "geometry/geometry_stream.h"
#include "geometry/gis_path.h"
#include "geometry/gis_polygon.h"
#include "geometry/gis_ring.h"
#include "itf_area_text_symbols.h"

namespace {

using namespace korvath_map;
using namespace ombrix_bench;

constexpr COLORREF kHatch = RGB(90, 160, 230);

// Shapes of one kind as geometries and as one stream of their records.
struct ShapeSet {
  std::vector<Gis_ObjPtr<ITF_Geometry>> geometries;
  Gis_ObjPtr<ITF_StreamX> records{new Gis_MemoryStream()};
  void Add(Gis_ObjPtr<ITF_Geometry> geometry) {
    geometries.push_back(geometry);
    GeometryToStream(geometry, records);
  }
};

enum class Kind { kLines, kAreas };

struct Shapes {
  ShapeSet lines, areas;
  Shapes() {
    const DrawShapes& shapes = TheDrawShapes();
    for (int s = 0; s < kDrawShapes; ++s) {
      Gis_ObjPtr<Gis_Path> path(new Gis_Path());
      Gis_ObjPtr<Gis_Ring> ring(new Gis_Ring());
      for (int v = 0; v <= kDrawVertices; ++v) {
        const POINT& p = shapes.points[size_t(s * kDrawVertices + v % kDrawVertices)];
        const Gis_PointXYZ at{double(p.x), double(kDrawHeight - p.y), 0};
        if (v < kDrawVertices) path->AddPoint(&at, 0);
        ring->AddPoint(&at, 0);  // closed: back to the first vertex
      }
      Gis_ObjPtr<Gis_Polygon> area(new Gis_Polygon());
      area->AddRing(ring.get());
      lines.Add(path.get());
      areas.Add(area.get());
    }
  }
  const ShapeSet& Of(Kind kind) const { return kind == Kind::kLines ? lines : areas; }
};

const Shapes& TheShapes() {
  static const Shapes shapes;
  return shapes;
}

// The layer's surface, its view, and the two composites prepared for them.
struct CompositeCanvas {
  LayerCanvas canvas;
  Gis_ObjPtr<Gis_DisplayTrans> trans{new Gis_DisplayTrans()};
  Gis_ObjPtr<Gis_MultiLineSymbol> line{new Gis_MultiLineSymbol()};
  Gis_ObjPtr<Gis_MultiFillSymbol> fill{new Gis_MultiFillSymbol()};
  CompositeCanvas() {
    RECT frame{0, 0, kDrawWidth, kDrawHeight};
    trans->SetDeviceFrame(&frame);
    const double centre[2] = {kDrawWidth / 2.0, kDrawHeight / 2.0};
    trans->SetCenter(centre);
    line->AddSimpleSymbol(kDrawLine, 0.3);
    auto hatched =
        CreateObjectAs<ITF_SimpleFillSymbol>(L"Gis_SimpleFillSymbol", L"ITF_SimpleFillSymbol");
    if (hatched) {
      hatched->SetFillStyle(kFillHatched);
      hatched->SetColor(kHatch);
      fill->AddSymbol(hatched.get());
    }
    line->Prepare(canvas.dc, trans.get(), R2_COPYPEN);
    fill->Prepare(canvas.dc, trans.get(), R2_COPYPEN);
  }
  ITF_Symbol* For(Kind kind) const {
    if (kind == Kind::kLines) return line.get();
    return fill.get();
  }
};

void Geometries(benchmark::State& state, Kind kind) {
  const ShapeSet& shapes = TheShapes().Of(kind);
  CompositeCanvas c;
  ITF_Symbol* symbol = c.For(kind);
  for (auto _ : state)
    for (const auto& g : shapes.geometries) symbol->Draw(g);
}

void Records(benchmark::State& state, Kind kind) {
  const ShapeSet& shapes = TheShapes().Of(kind);
  CompositeCanvas c;
  ITF_Symbol* symbol = c.For(kind);
  for (auto _ : state) {
    shapes.records->Seek(0, kSeekBegin);
    for (int i = 0; i < kDrawShapes; ++i) symbol->DrawStream(shapes.records);
  }
}

// The hatch the fill symbol paints (horizontal: one line of every eight,
// on white) as an opaque 8x8 texture, and its 1-pixel outline.
void QPainterHatchedPolygons(benchmark::State& state) {
  const DrawShapes& s = TheDrawShapes();
  PlainCanvas canvas;
  QImage hatch(8, 8, QImage::Format_RGB32);
  hatch.fill(Qt::white);
  for (int x = 0; x < 8; ++x)
    hatch.setPixel(x, 7, qRgb(GetRValue(kHatch), GetGValue(kHatch), GetBValue(kHatch)));
  QPainter& p = canvas.painter;
  p.setBrush(QBrush(hatch));
  for (auto _ : state)
    for (int i = 0; i < kDrawShapes; ++i)
      p.drawPolygon(&s.qpoints[size_t(i * kDrawVertices)], kDrawVertices, Qt::OddEvenFill);
}

BENCHMARK_CAPTURE(Geometries, Lines, Kind::kLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Records, Lines, Kind::kLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(QPainterPolylines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Geometries, Areas, Kind::kAreas)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Records, Areas, Kind::kAreas)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(QPainterHatchedPolygons)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheShapes();
  const Seconds seconds = RunAndKeepTimes();
  const struct {
    const char* form;
    const char* reference;
  } ratios[] = {
      {"Geometries/Lines", "QPainterPolylines"},
      {"Records/Lines", "QPainterPolylines"},
      {"Geometries/Areas", "QPainterHatchedPolygons"},
      {"Records/Areas", "QPainterHatchedPolygons"},
  };
  for (const auto& r : ratios) {
    const std::string form = std::string(r.form) + "/iterations:3";
    const std::string reference = std::string(r.reference) + "/iterations:3";
    if (const auto ratio = Ratio(seconds, form, reference))
      std::printf("%s / %s = %.2f (target <= 2.00)\n", r.form, r.reference, *ratio);
  }
  benchmark::Shutdown();
  return 0;
}
