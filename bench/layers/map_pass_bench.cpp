// A map's drawing pass against plain QPainter: 20 layers on a 480 x 640
// window, each drawn the way every layer draws. The layer cache is erased,
// the base image as drawn so far is copied into it, the layer paints (here
// one solid 200 x 200 square), and the cache is committed onto the base
// image. The reference does the same full-frame fill, copy, paint and copy
// with QPainter on two images, in the same run; the ratio of the times is
// printed at the end (target: at most 1.5).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdio>

#include "bench_ratio.h"
#include "fake_layer.h"
#include "layers/gis_geo_map.h"

using namespace korvath_map;
using korvath_map::test::FakeLayer;

namespace {

constexpr int kWidth = 480, kHeight = 640, kLayers = 20, kPasses = 50;

COLORREF ColourOf(int layer) { return RGB(40 + 10 * layer, 200 - 9 * layer, (70 * layer) % 256); }

RECT SquareOf(int layer) {
  const int left = (layer * 13) % (kWidth - 200), top = (layer * 29) % (kHeight - 200);
  return RECT{left, top, left + 200, top + 200};
}

QColor QtColour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The map attached to a window surface, holding the layers.
struct Scene {
  QImage window{kWidth, kHeight, QImage::Format_RGB32};
  HDC dc = CreateSurfaceDC(&window, 96, 96);
  Gis_ObjPtr<Gis_GeoMap> map{new Gis_GeoMap()};

  Scene() {
    const RECT frame{0, 0, kWidth, kHeight};
    map->Attach(dc, &frame);
    for (int i = 0; i < kLayers; ++i)
      map->AddLayer(new FakeLayer(L"layer", ColourOf(i), SquareOf(i)));
  }
  ~Scene() {
    map = nullptr;
    DeleteDC(dc);
  }
};

void MapPass(benchmark::State& state) {
  Scene scene;
  for (auto _ : state)
    for (int i = 0; i < kPasses; ++i) scene.map->DrawLayers(nullptr, nullptr, nullptr);
}

// The same pass with two images and one painter per step, the last layer
// first as the map draws.
struct PlainPass {
  QImage base{kWidth, kHeight, QImage::Format_RGB32};
  QImage cache{kWidth, kHeight, QImage::Format_RGB32};

  void Run() {
    for (int i = kLayers - 1; i >= 0; --i) {
      const RECT s = SquareOf(i);
      {
        QPainter p(&cache);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(cache.rect(), Qt::white);
        p.drawImage(0, 0, base);
        p.fillRect(QRect(s.left, s.top, s.right - s.left, s.bottom - s.top), QtColour(ColourOf(i)));
      }
      QPainter p(&base);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(0, 0, cache);
    }
  }
};

void QPainterPass(benchmark::State& state) {
  PlainPass plain;
  for (auto _ : state)
    for (int i = 0; i < kPasses; ++i) plain.Run();
}

BENCHMARK(MapPass)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(QPainterPass)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  if (const auto r =
          ombrix_bench::Ratio(seconds, "MapPass/iterations:5", "QPainterPass/iterations:5"))
    std::printf("Map pass of %d layers: map / QPainter = %.2f (target <= 1.50)\n", kLayers, *r);
  benchmark::Shutdown();
  return 0;
}
