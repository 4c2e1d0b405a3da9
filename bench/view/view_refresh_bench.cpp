// The map view's full refresh on a 480 x 640 window against plain SQLite
// and QPainter doing the same in the same run: a layer of 100,000 points
// drawn at its full extent and at 1 % of it (a tenth of each side), then
// the overlays over it: a recorded track of 200 points with its squares,
// a measured path of 10 points and the collection banner blended over the
// map. The reference keeps the same geometry bytes in a table joined to an
// R*Tree table of their boxes, runs the window query, draws each point
// with QPainter, draws the same overlays with QPainter and copies the
// picture to the window. The ratios are printed at the end (targets: at
// most 1.0 at the full extent, at most 1.5 at 1 %).
#include <benchmark/benchmark.h>

#include <gdi/gdi.h>
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "bench_shapes.h"
#include "carto_exports.h"
#include "core/gis_memory_stream.h"
#include "data/gis_column_info.h"
#include "data/gis_fields.h"
#include "engine_binding/engine_binding.h"
#include "engine_program.h"
#include "feature_grid.h"
#include "geo_path.h"
#include "geometry/geometry_stream.h"
#include "layers/gis_kel_layer.h"
#include "nmea/nmea_rmc.h"
#include "plain_rtree_store.h"
#include "temp_folder.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

using ombrix_bench::GridX;
using ombrix_bench::GridY;
constexpr int kFeatures = ombrix_bench::kGridFeatures;

constexpr int kWidth = 480, kHeight = 640;
constexpr int kTrackPoints = 200;
constexpr int kMeasurePoints = 10;
constexpr int kPasses = 5;

Gis_EnvelopeRect ExtentOf(int64_t percent) {
  return percent == 100 ? ombrix_bench::GridExtent() : ombrix_bench::GridOnePercent();
}

// Overlay figures spread over the extent shown.
std::vector<Gis_PointXYZ> Spread(const Gis_EnvelopeRect& e, int count, double phase) {
  std::vector<Gis_PointXYZ> points;
  for (int i = 0; i < count; ++i) {
    const double t = double(i) / count;
    points.push_back({e.left + (e.right - e.left) * t,
                      e.bottom + (e.top - e.bottom) * (0.5 + 0.4 * std::sin(t * 12 + phase)), 0});
  }
  return points;
}

// The layer file, written once with the engine's own classes; the view
// opens it through the engine library as a project's layer would be.
std::string WriteLayer(const ombrix_test::TempFolder& folder) {
  const std::string path = folder.join("points.db");
  ombrix_bench::NewShapeLayer(path, ombrix_bench::kPoints, kFeatures);
  return path;
}

// The view alone, with the layer in its map and the overlays it draws.
struct Scene {
  explicit Scene(const std::string& layerPath) {
    view.resize(kWidth, kHeight);
    view.show();
    QApplication::processEvents();
    Gis_ObjPtr<ITF_Layer> layer;
    EngineLoadKelLayer(Geo_PathFromNative(layerPath).c_str(), layer, 0, 0);
    // The map takes layers of its own units only: metres, as the layer's.
    view.GetDisplayTrans()->SetMapUnits(kUnitsMetre);
    if (view.GetMap() && layer) view.GetMap()->AddLayer(layer);
    view.GetTrackRecorder().SetShown(true);
    view.GetMeasureTool().m_bPerimeter = true;
    view.GetWorkspaceMgr()->GetCollectStatus().SetCollecting(true);
  }
  void Show(const Gis_EnvelopeRect& extent) {
    view.GetDisplayTrans()->SetVisibleExtent(&extent);
    Gis_EnvelopeRect visible{};
    view.GetDisplayTrans()->GetVisibleExtent(&visible);
    CTrackRecorder& track = view.GetTrackRecorder();
    // Shown but not recording: each record only grows the line.
    track.Reset();
    track.SetShown(true);
    const CDataGPRMC rmc{};
    for (const Gis_PointXYZ& p : Spread(visible, kTrackPoints, 0)) track.WriteRecord(rmc, p);
    view.GetMeasureTool().m_points = Spread(visible, kMeasurePoints, 1);
  }
  Gis_EnvelopeRect Visible() {
    Gis_EnvelopeRect visible{};
    view.GetDisplayTrans()->GetVisibleExtent(&visible);
    return visible;
  }
  CKel_MapperView view{nullptr};
};

struct PlainDraw {
  Gis_EnvelopeRect visible;
  double sx, sy;
  QPointF Device(double x, double y) const {
    return {(x - visible.left) * sx, (visible.top - y) * sy};
  }
  QPointF Device(const Gis_PointXYZ& p) const { return Device(p.x, p.y); }
  // A point record: kind, x, y.
  void Point(QPainter& p, const uint8_t* data, int length) const {
    double xy[2] = {};
    if (length >= 20) std::memcpy(xy, data + 4, 16);
    p.drawEllipse(Device(xy[0], xy[1]), 3.75, 3.75);
  }
  void Squares(QPainter& p, const std::vector<Gis_PointXYZ>& points, QColor colour) const {
    for (const Gis_PointXYZ& point : points) {
      const QPointF at = Device(point);
      p.fillRect(QRectF(at.x() - 3, at.y() - 3, 6, 6), colour);
    }
  }
  void Line(QPainter& p, const std::vector<Gis_PointXYZ>& points, QPen pen) const {
    QPolygonF line;
    for (const Gis_PointXYZ& point : points) line << Device(point);
    p.setPen(pen);
    p.drawPolyline(line);
  }
};

void PlainRefresh(ombrix_bench::PlainRtreeStore& plain, QImage& image, QImage& window,
                  const Gis_EnvelopeRect& visible, const std::vector<Gis_PointXYZ>& track,
                  const std::vector<Gis_PointXYZ>& measure) {
  PlainDraw draw{visible, kWidth / (visible.right - visible.left),
                 kHeight / (visible.top - visible.bottom)};
  QPainter p(&image);
  p.fillRect(image.rect(), Qt::white);
  p.setPen(QColor(0x19, 0x19, 0x70));
  p.setBrush(QColor(0x8C, 0xE6, 0xA0));
  plain.Query(visible, [&](const uint8_t* data, int length) { draw.Point(p, data, length); });
  // The overlays: the track, the measured path and the banner.
  draw.Line(p, track, QPen(QColor(0, 255, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  draw.Squares(p, {track.front()}, QColor(15, 230, 80));
  draw.Line(p, measure, QPen(QColor(0, 128, 128), 1));
  draw.Squares(p, measure, QColor(0, 128, 128));
  p.setOpacity(50.0 / 255);
  p.fillRect(QRect(10, 0, kWidth - 10, 22), QColor(1, 57, 143));
  p.end();
  QPainter(&window).drawImage(0, 0, image);
}

void ViewRefresh(benchmark::State& state, Scene& scene) {
  scene.Show(ExtentOf(state.range(0)));
  for (auto _ : state)
    for (int i = 0; i < kPasses; ++i) scene.view.Refresh();
}

void PlainSqliteRefresh(benchmark::State& state, Scene& scene) {
  scene.Show(ExtentOf(state.range(0)));
  const Gis_EnvelopeRect visible = scene.Visible();
  const std::vector<Gis_PointXYZ> track = Spread(visible, kTrackPoints, 0);
  const std::vector<Gis_PointXYZ> measure = Spread(visible, kMeasurePoints, 1);
  ombrix_bench::PlainRtreeStore plain(
      kFeatures, [](int i, std::vector<uint8_t>& bytes, std::array<double, 4>& box) {
        bytes = ombrix_bench::GeometryBytes(ombrix_bench::PointAt(GridX(i), GridY(i)).get());
        box = {GridX(i), GridX(i), GridY(i), GridY(i)};
      });
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QImage window(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state)
    for (int i = 0; i < kPasses; ++i) PlainRefresh(plain, image, window, visible, track, measure);
}

}  // namespace

int main(int argc, char** argv) {
  const ombrix_bench::EngineProgramFolder program;
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  const ombrix_test::TempFolder data;
  Scene scene(WriteLayer(data));
  // A run that draws nothing would time nothing.
  scene.Show(ombrix_bench::GridOnePercent());
  scene.view.Refresh();
  const QImage& picture = scene.view.GetImage();
  int drawn = 0;
  for (int y = 50; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) drawn += picture.pixel(x, y) != picture.pixel(0, 50);
  if (!scene.view.GetMap() || scene.view.GetMap()->GetLayerCount() != 1 || drawn < 1000) {
    std::fprintf(stderr, "the view draws no layer\n");
    return 1;
  }
  for (int percent : {100, 1}) {
    benchmark::RegisterBenchmark("ViewRefresh", ViewRefresh, std::ref(scene))
        ->Arg(percent)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("PlainSqliteRefresh", PlainSqliteRefresh, std::ref(scene))
        ->Arg(percent)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  for (int percent : {100, 1}) {
    std::string args = "/";
    args += std::to_string(percent);
    args += "/iterations:3";
    std::string view = "ViewRefresh";
    view += args;
    std::string plain = "PlainSqliteRefresh";
    plain += args;
    if (const auto r = ombrix_bench::Ratio(seconds, view, plain))
      std::printf("Refresh at %d %% of the extent: view / plain = %.2f (target <= %.2f)\n", percent,
                  *r, percent == 100 ? 1.0 : 1.5);
  }
  benchmark::Shutdown();
  return 0;
}
