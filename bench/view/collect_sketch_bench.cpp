// Collection throughput of the map view on a 480 x 640 window: a line
// sketch of 20,000 vertices in a project's edit layer grows by one GNSS
// vertex per tick, and every tick repaints the overlay (the map copied
// into the overlay cache, the sketch converted to pixels, thinned, clipped
// to the frame, drawn with its vertex markers, and presented). The
// reference in the same run keeps the same vertices in a plain vector and
// per tick copies the map picture into a QImage, converts, thins and draws
// the same polyline with QPainter clipping it and fills the same markers,
// then copies the picture to a window image. The ratio is printed at the
// end (target: at most 1.5).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "engine_program.h"
#include "settings/collect_status.h"
#include "settings/global_data.h"
#include "view/kel_mapper_view.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

constexpr int kWidth = 480, kHeight = 640;
constexpr int kSketchVertices = 20000;
constexpr int kTicks = 1000;
constexpr int kSkip = 5;     // pixels within which a vertex repeats the last
constexpr int kMarker = 12;  // a vertex marker's side on this screen
constexpr wchar_t kLayer[] = L"线";

// WGS 84 on the Gauss-Krüger plane at 117 degrees east, no datum shift.
constexpr wchar_t kGauss117[] =
    L"GCS_WGS_1984,D_WGS_1984,WGS_1984,6378137.0,298.257223563,0.0,Degree,0.0174532925199433,"
    L"Gauss_Kruger,0.00,117.000000,1.00,500000.00,0.00,Meter,1.0,";
constexpr wchar_t kNoShift[] = L"0,0,0,0,0,0,0,1,0,0,0,0,";

// A winding walk about `centre`, half again as wide as the window shows,
// so the sketch runs off the screen and back; `i` is the vertex number.
Gis_PointXYZ WalkAt(const Gis_PointXYZ& centre, double width, int i) {
  const double t = double(i) / (kSketchVertices + kTicks);
  return {centre.x + width * 0.75 * std::sin(t * 40), centre.y + width * 0.9 * std::cos(t * 7) * t,
          0};
}

struct Scene {
  Scene() {
    view.resize(kWidth, kHeight);
    view.show();
    QApplication::processEvents();
    CWorkspaceMgr& workspace = *view.GetWorkspaceMgr();
    LayerItem line;
    line.name = kLayer;
    line.fields = {{L"备注", L"字符型", L"", L""}};
    line.LayerType = 3;
    line.LayerVisible = 1;
    line.LayerVector = 1;
    std::vector<Geo_string> errors;
    ready = workspace.CreateProject(L"B", {kGauss117, kNoShift, 0}, {line}, {}, errors) &&
            view.OpenProject(L"B", errors) && workspace.SetEditLayerByName(kLayer);
    centre = {500000, 3500000, 0};
    const Gis_EnvelopeRect extent{centre.x - kSpan / 2, centre.y + kSpan * 2 / 3,
                                  centre.x + kSpan / 2, centre.y - kSpan * 2 / 3};
    view.GetDisplayTrans()->SetVisibleExtent(&extent);
    view.GetDisplayTrans()->GetVisibleExtent(&visible);
    view.Refresh();
  }
  CCollectStatus& Collect() { return view.GetWorkspaceMgr()->GetCollectStatus(); }
  void ResetSketch() {
    Collect().ClearSketch(kLayer);
    for (int i = 0; i < kSketchVertices; ++i) {
      const Gis_PointXYZ p = WalkAt(centre, kSpan, i);
      Collect().AddVertex(kLayer, {p.x, p.y, p.z});
    }
  }
  static constexpr double kSpan = 480;
  CKel_MapperView view{nullptr};
  Gis_PointXYZ centre{};
  Gis_EnvelopeRect visible{};
  bool ready = false;
};

void ViewTicks(benchmark::State& state, Scene& scene) {
  for (auto _ : state) {
    state.PauseTiming();
    scene.ResetSketch();
    state.ResumeTiming();
    for (int tick = 0; tick < kTicks; ++tick) {
      scene.view.AddGpsVertex(WalkAt(scene.centre, Scene::kSpan, kSketchVertices + tick));
      scene.view.RefreshOverlay();
    }
  }
}

void PlainTicks(benchmark::State& state, Scene& scene) {
  const QImage map = scene.view.GetImage().copy();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QImage window(kWidth, kHeight, QImage::Format_RGB32);
  const Gis_EnvelopeRect& e = scene.visible;
  const double sx = kWidth / (e.right - e.left), sy = kHeight / (e.top - e.bottom);
  const QColor colour(0x00, 0x80, 0x80);
  std::vector<Gis_PointXYZ> sketch;
  for (auto _ : state) {
    state.PauseTiming();
    sketch.clear();
    for (int i = 0; i < kSketchVertices; ++i)
      sketch.push_back(WalkAt(scene.centre, Scene::kSpan, i));
    state.ResumeTiming();
    for (int tick = 0; tick < kTicks; ++tick) {
      sketch.push_back(WalkAt(scene.centre, Scene::kSpan, kSketchVertices + tick));
      image = map.copy();
      QPainter p(&image);
      QPolygon kept;
      for (const Gis_PointXYZ& v : sketch) {
        const QPoint at(int((v.x - e.left) * sx), int((e.top - v.y) * sy));
        if (!kept.isEmpty() && std::abs(at.x() - kept.back().x()) <= kSkip &&
            std::abs(at.y() - kept.back().y()) <= kSkip)
          continue;
        kept << at;
      }
      p.setPen(QPen(colour, 1));
      p.drawPolyline(kept);
      for (const QPoint& at : kept) {
        if (image.rect().contains(at))
          p.fillRect(at.x() - kMarker / 2, at.y() - kMarker / 2, kMarker, kMarker, colour);
      }
      p.end();
      QPainter(&window).drawImage(0, 0, image);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const ombrix_bench::EngineProgramFolder program;
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Scene scene;
  scene.ResetSketch();
  scene.view.RefreshOverlay();
  if (!scene.ready || scene.Collect().GetVertexCount(kLayer) != kSketchVertices) {
    std::fprintf(stderr, "no line sketch in an edit layer\n");
    return 1;
  }
  benchmark::RegisterBenchmark("ViewCollectTicks", ViewTicks, std::ref(scene))
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("PlainCollectTicks", PlainTicks, std::ref(scene))
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  if (const auto r = ombrix_bench::Ratio(seconds, "ViewCollectTicks/iterations:3",
                                         "PlainCollectTicks/iterations:3"))
    std::printf("%d ticks on a sketch of %d vertices: view / plain = %.2f (target <= 1.50)\n",
                kTicks, kSketchVertices, *r);
  benchmark::Shutdown();
  return 0;
}
