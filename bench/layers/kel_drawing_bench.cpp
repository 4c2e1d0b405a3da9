// A vector layer's full redraw on a 480 x 640 window against plain SQLite
// and QPainter doing the same in the same run: 100,000 features of one
// kind (points, lines or polygons) drawn at the layer's full extent, at
// 1 % of it (a tenth of each side) and, for lines and polygons, zoomed to
// 30 % of it, where about 30,000 features are drawn one by one. The
// reference keeps the same geometry bytes in a table joined to an R*Tree
// table of their boxes, runs the window query and draws each geometry with
// QPainter. The ratios are printed at the end (targets: at most 1.0 at the
// full extent, where the layer fills index nodes under 4 pixels, 1.2
// zoomed and 1.5 at 1 %).
#include <benchmark/benchmark.h>

#include <gdi/gdi.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "bench_shapes.h"
#include "carto_exports.h"
#include "core/gis_class_registry.h"
#include "core/gis_memory_stream.h"
#include "data/gis_column_info.h"
#include "data/gis_fields.h"
#include "feature_grid.h"
#include "geo_path.h"
#include "geometry/geometry_stream.h"
#include "itf_display.h"
#include "layers/gis_kel_layer.h"
#include "plain_rtree_store.h"
#include "temp_folder.h"

using namespace korvath_map;

namespace {

using ombrix_bench::GridX;
using ombrix_bench::GridY;
constexpr int kFeatures = ombrix_bench::kGridFeatures;

constexpr int kWidth = 480, kHeight = 640;
constexpr int kPasses = 5;

using ombrix_bench::Kind;
using ombrix_bench::kLines;
using ombrix_bench::kPoints;
using ombrix_bench::kPolygons;
using ombrix_bench::ShapeAt;

// The window, a screen display on it, and one layer of each kind.
struct Scene {
  ombrix_test::TempFolder folder;
  QImage window{kWidth, kHeight, QImage::Format_RGB32};
  HDC dc = CreateSurfaceDC(&window, 96, 96);
  Gis_ObjPtr<ITF_Display> display;
  Gis_ObjPtr<ITF_Layer> layers[5];

  Scene() {
    Gis_ObjPtr<ITF_Obj> made;
    CreateObjectByName(L"Gis_ScreenDisplay", &made);
    display.QueryFrom(made.get(), L"ITF_Display");
    display->SetDC(dc);
    const RECT frame{0, 0, kWidth, kHeight};
    display->SetDeviceFrame(&frame);
    for (Kind kind : {kPoints, kLines, kPolygons}) layers[kind] = NewLayer(kind);
  }
  ~Scene() {
    for (auto& layer : layers) layer = nullptr;
    display = nullptr;
    DeleteDC(dc);
  }
  Gis_ObjPtr<ITF_Layer> NewLayer(Kind kind) {
    const std::string name = "layer" + std::to_string(int(kind)) + ".db";
    return ombrix_bench::NewShapeLayer(folder.join(name), kind, kFeatures);
  }
  void Show(const Gis_EnvelopeRect& extent) {
    Gis_ObjPtr<ITF_DisplayTrans> trans;
    display->GetDisplayTrans(&trans);
    trans->SetVisibleExtent(&extent);
  }
  Gis_EnvelopeRect Visible() {
    Gis_ObjPtr<ITF_DisplayTrans> trans;
    display->GetDisplayTrans(&trans);
    Gis_EnvelopeRect visible{};
    trans->GetVisibleExtent(&visible);
    return visible;
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// The same geometries in plain SQLite, under the same ids.
ombrix_bench::PlainRtreeStore PlainStore(Kind kind) {
  return ombrix_bench::PlainRtreeStore(
      kFeatures, [kind](int i, std::vector<uint8_t>& bytes, std::array<double, 4>& box) {
        Gis_ObjPtr<ITF_Geometry> shape = ShapeAt(kind, GridX(i), GridY(i));
        bytes = ombrix_bench::GeometryBytes(shape.get());
        Gis_EnvelopeRect e{};
        shape->GetEnvelope(&e);
        box = {e.left, e.right, e.bottom, e.top};
      });
}

// Reads the engine's geometry records for the kinds stored here.
class RecordReader {
 public:
  RecordReader(const uint8_t* data, int length) : m_data(data), m_end(data + length) {}
  uint32_t U32() {
    uint32_t v = 0;
    Take(&v, 4);
    return v;
  }
  double F64() {
    double v = 0;
    Take(&v, 8);
    return v;
  }
  void Skip(int n) { m_data += n; }

 private:
  void Take(void* out, int n) {
    if (m_end - m_data >= n) std::memcpy(out, m_data, n);
    m_data += n;
  }
  const uint8_t* m_data;
  const uint8_t* m_end;
};

struct PlainDraw {
  Gis_EnvelopeRect visible;
  double sx, sy;
  QPointF Device(double x, double y) const {
    return {(x - visible.left) * sx, (visible.top - y) * sy};
  }
  QPolygonF Vertices(RecordReader& in) const {
    const uint32_t n = in.U32();
    QPolygonF points;
    points.reserve(int(n));
    for (uint32_t k = 0; k < n; ++k) {
      const double x = in.F64(), y = in.F64();
      in.Skip(9);
      points << Device(x, y);
    }
    return points;
  }
  void Geometry(QPainter& p, const uint8_t* data, int length) const {
    RecordReader in(data, length);
    switch (in.U32()) {
      case 1: {
        const double x = in.F64(), y = in.F64();
        p.drawEllipse(Device(x, y), 3.75, 3.75);
        break;
      }
      case 5:
        for (uint32_t parts = in.U32(); parts > 0; --parts) p.drawPolyline(Vertices(in));
        break;
      case 6:
        for (uint32_t rings = in.U32(); rings > 0; --rings) p.drawPolygon(Vertices(in));
        break;
    }
  }
};

// Kept a function of its own, so that callgrind's --toggle-collect can
// count the reference's redraws apart from the building of its store.
[[gnu::noinline]] void PlainRedraw(ombrix_bench::PlainRtreeStore& plain, QImage& image,
                                   const Gis_EnvelopeRect& visible) {
  PlainDraw draw{visible, kWidth / (visible.right - visible.left),
                 kHeight / (visible.top - visible.bottom)};
  QPainter p(&image);
  p.fillRect(image.rect(), Qt::white);
  // GDI's pens of more than one pixel have round ends and joins.
  p.setPen(QPen(QColor(0x19, 0x19, 0x70), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(0x8C, 0xE6, 0xA0));
  plain.Query(visible, [&](const uint8_t* data, int length) { draw.Geometry(p, data, length); });
}

// The middle of the full extent holding `percent` % of its area.
Gis_EnvelopeRect ExtentOf(int64_t percent) {
  return percent == 100 ? ombrix_bench::GridExtent()
                        : ombrix_bench::GridMiddle(std::sqrt(double(percent) / 100));
}

constexpr int kZoomedPercent = 30;

double TargetAt(int percent) { return percent == 100 ? 1.0 : percent == 1 ? 1.5 : 1.2; }

std::vector<int> PercentsOf(int kind) {
  if (kind == kPoints) return {100, 1};
  return {100, kZoomedPercent, 1};
}

void LayerRedraw(benchmark::State& state) {
  Scene& scene = TheScene();
  ITF_Layer* layer = scene.layers[state.range(0)].get();
  scene.Show(ExtentOf(state.range(1)));
  for (auto _ : state)
    for (int i = 0; i < kPasses; ++i) layer->Draw(scene.display.get(), nullptr, nullptr);
}

void PlainSqliteRedraw(benchmark::State& state) {
  Scene& scene = TheScene();  // for the same visible extent
  scene.Show(ExtentOf(state.range(1)));
  const Gis_EnvelopeRect visible = scene.Visible();
  ombrix_bench::PlainRtreeStore plain = PlainStore(Kind(state.range(0)));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state)
    for (int i = 0; i < kPasses; ++i) PlainRedraw(plain, image, visible);
}

void Kinds(benchmark::internal::Benchmark* b) {
  for (int kind : {kPoints, kLines, kPolygons})
    for (int percent : PercentsOf(kind)) b->Args({kind, percent});
}

BENCHMARK(LayerRedraw)->Apply(Kinds)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainSqliteRedraw)->Apply(Kinds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  const char* names[] = {"", "points", "", "lines", "polygons"};
  for (int kind : {kPoints, kLines, kPolygons}) {
    for (int percent : PercentsOf(kind)) {
      char args[40];
      std::snprintf(args, sizeof args, "/%d/%d/iterations:3", kind, percent);
      if (const auto r = ombrix_bench::Ratio(seconds, std::string("LayerRedraw") + args,
                                             std::string("PlainSqliteRedraw") + args)) {
        const double target = TargetAt(percent);
        std::printf(
            "Redraw of %s at %d %% of the extent: layer / plain = %.2f (target <= %.2f, %s)\n",
            names[kind], percent, *r, target, *r <= target ? "met" : "NOT met");
      }
    }
  }
  benchmark::Shutdown();
  return 0;
}
