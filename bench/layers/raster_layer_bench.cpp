// A raster layer drawn into a 480 x 640 screen display against plain Qt:
// a 5-level pyramid of 256-pixel PNG tiles (16 x 16 at the finest level)
// seen at three zooms. The layer picks its level, decodes the tiles,
// assembles them and stretches the picture into the layer cache; the
// reference decodes the same tiles with QImage and draws each into its
// device rectangle with QPainter, in the same run. The ratio of the times
// is printed at the end (target: at most 1.3).
#include <benchmark/benchmark.h>

#include <gdi/gdi.h>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "carto_exports.h"
#include "core/gis_class_registry.h"
#include "geo_path.h"
#include "itf_layer.h"
#include "peer_program.h"
#include "temp_folder.h"

using namespace korvath_map;

namespace {

constexpr int kWidth = 480, kHeight = 640, kLevels = 5, kDraws = 20;
constexpr double kSide = 256.0 * (1 << (kLevels - 1));  // map units, one a finest pixel

// A 480 x 640 window may draw from 3 x 4 tiles.
constexpr int kBudget = 12;

struct Zoom {
  const char* name;
  double width;  // of the visible extent, centred a little off the tile edges
};
const Zoom kZooms[] = {{"whole", kSide}, {"quarter", kSide / 2}, {"sixteenth", kSide / 4}};

struct Tile {
  int level, row, column;
  std::string bytes;  // the encoded image
};

// The pyramid, written once for the run by tools/rasterpair.
struct Pyramid {
  ombrix_test::TempFolder folder;
  std::string data = folder.join("bench.rsd");
  std::vector<Tile> tiles;

  Pyramid() {
    const ombrix_test::ProgramRun run = ombrix_test::RunProgram(
        {"/usr/bin/python3", RASTERPAIR, data, "--levels", std::to_string(kLevels)});
    if (run.status != 0) std::fprintf(stderr, "rasterpair: %s\n", run.errors.c_str());
    std::ifstream file(folder.join("bench.rsx"), std::ios::binary);
    const std::string companion{std::istreambuf_iterator<char>(file), {}};
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string kind, colour;
      Tile tile{};
      uint64_t record = 0, offset = 0, length = 0;
      words >> kind >> tile.level >> tile.row >> tile.column >> record >> offset >> length;
      if (kind != "node") continue;
      tile.bytes = companion.substr(offset, length);
      tiles.push_back(tile);
    }
  }
};

const Pyramid& ThePyramid() {
  static const Pyramid pyramid;
  return pyramid;
}

Gis_EnvelopeRect VisibleAt(const Zoom& zoom) {
  const double half = zoom.width / 2, centre = kSide / 2 + 100;
  return {centre - half, centre + half, centre + half, centre - half};
}

// The screen display attached to a window surface, shown at one zoom.
struct Screen {
  QImage window{kWidth, kHeight, QImage::Format_RGB32};
  HDC dc = CreateSurfaceDC(&window, 96, 96);
  Gis_ObjPtr<ITF_Display> display =
      CreateObjectAs<ITF_Display>(L"Gis_ScreenDisplay", L"ITF_Display");
  Gis_ObjPtr<ITF_DisplayTrans> trans;

  explicit Screen(const Zoom& zoom) {
    const RECT frame{0, 0, kWidth, kHeight};
    display->SetDC(dc);
    display->SetDeviceFrame(&frame);
    display->GetDisplayTrans(&trans);
    const Gis_EnvelopeRect visible = VisibleAt(zoom);
    trans->SetVisibleExtent(&visible);
  }
  ~Screen() {
    display = nullptr;
    trans = nullptr;
    DeleteDC(dc);
  }
};

void LayerDraw(benchmark::State& state) {
  const Zoom& zoom = kZooms[state.range(0)];
  Screen screen(zoom);
  ITF_Layer* layer = nullptr;
  if (!load_rasterlayer(Geo_PathFromNative(ThePyramid().data).c_str(), &layer)) {
    state.SkipWithError("the pyramid does not open");
    return;
  }
  for (auto _ : state)
    for (int i = 0; i < kDraws; ++i) layer->Draw(screen.display.get(), nullptr, nullptr);
  state.SetLabel(zoom.name);
  layer->Release();
}

// The same tiles the layer draws: those of the finest level whose tiles
// meeting the visible extent are no more than the budget, with their device
// rectangles from the same transformation.
struct PlacedTile {
  const std::string* bytes;
  QRect target;
};

Gis_EnvelopeRect BoxOf(const Tile& tile) {
  const double units = 256.0 * (1 << tile.level);
  const double left = tile.column * units, top = kSide - tile.row * units;
  return {left, top, left + units, top - units};
}

bool Meets(const Gis_EnvelopeRect& a, const Gis_EnvelopeRect& b) {
  return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

std::vector<PlacedTile> TilesShownAt(const Zoom& zoom) {
  Screen screen(zoom);
  Gis_EnvelopeRect visible{};
  screen.trans->GetVisibleExtent(&visible);
  std::vector<PlacedTile> chosen;
  for (int level = kLevels - 1; level >= 0; --level) {
    std::vector<PlacedTile> placed;
    for (const Tile& tile : ThePyramid().tiles) {
      const Gis_EnvelopeRect box = BoxOf(tile);
      if (tile.level != level || !Meets(box, visible)) continue;
      RECT r{};
      screen.trans->EnvelopeToDeviceRect(&box, &r);
      placed.push_back({&tile.bytes, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top)});
    }
    if (placed.size() > kBudget) break;
    chosen = std::move(placed);
  }
  return chosen;
}

void QPainterDraw(benchmark::State& state) {
  const Zoom& zoom = kZooms[state.range(0)];
  const std::vector<PlacedTile> tiles = TilesShownAt(zoom);
  QImage window(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state)
    for (int i = 0; i < kDraws; ++i) {
      QPainter painter(&window);
      for (const PlacedTile& tile : tiles) {
        QImage image;
        image.loadFromData(reinterpret_cast<const uchar*>(tile.bytes->data()),
                           static_cast<int>(tile.bytes->size()), "PNG");
        painter.drawImage(tile.target, image);
      }
    }
  state.SetLabel(std::string(zoom.name) + ", " + std::to_string(tiles.size()) + " tiles");
}

BENCHMARK(LayerDraw)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(QPainterDraw)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  double layer = 0, plain = 0;
  for (int zoom = 0; zoom < 3; ++zoom) {
    std::string suffix = "/";  // built in steps: gcc 12 misreads a chain of + here
    suffix += std::to_string(zoom);
    suffix += "/iterations:3";
    const auto r = ombrix_bench::Ratio(seconds, "LayerDraw" + suffix, "QPainterDraw" + suffix);
    if (!r) continue;
    layer += seconds.at("LayerDraw" + suffix);
    plain += seconds.at("QPainterDraw" + suffix);
    std::printf("Raster layer at zoom %s: layer / QPainter = %.2f\n", kZooms[zoom].name, *r);
  }
  if (plain > 0)
    std::printf("Raster layer, three zooms: layer / QPainter = %.2f (target <= 1.30)\n",
                layer / plain);
  benchmark::Shutdown();
  return 0;
}
