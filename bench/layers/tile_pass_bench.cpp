// A 48-tile pass of the tile downloader (8 x 6 tiles at zoom 15) against
// curl's easy interface, both served by tools/tileserver on 127.0.0.1 in
// the same run. Cold: the downloader fetches every tile on its workers,
// writes it to the disk cache (flushed, renamed into place) and decodes it
// onto a tile surface; curl gets the same tiles one after another over one
// keep-alive connection, writing, flushing and decoding each the same way.
// Warm: the downloader draws all 48 from its cache and asks the server
// nothing; beside it, decoding and drawing the 48 tiles alone. The ratios
// are printed at the end (targets: at most 1.5 both).
#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <gdi/gdi.h>
#include <imaging/png_draw.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "geo_mercator.h"
#include "geo_path.h"
#include "layers/gis_tile_downloader.h"
#include "layers/tile_addressing.h"
#include "peer_program.h"
#include "temp_folder.h"

using namespace korvath_map;
namespace fs = std::filesystem;

namespace {

constexpr int kColumns = 8, kRows = 6, kZoom = 15;
constexpr double kLon = 116.385, kLat = 39.9056, kScale = 20000;

// The tile server of the run.
struct Server {
  pid_t child = -1;
  int port = 0;
  ombrix_test::TempFolder folder;
  Server() {
    const ombrix_test::StartedProgram started = ombrix_test::StartProgram(
        {"/usr/bin/python3", TILESERVER, "--port", "0", "--log", folder.join("log.jsonl")});
    child = started.pid;
    FILE* out = fdopen(started.output, "r");
    char line[64] = {};
    if (out && std::fgets(line, sizeof line, out)) std::sscanf(line, "listening %d", &port);
    if (out) std::fclose(out);
  }
  ~Server() {
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
  }
  size_t Requests() const {
    std::ifstream in(folder.join("log.jsonl"));
    size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  std::wstring Host() const { return L"127.0.0.1:" + std::to_wstring(port); }
};

Server& TheServer() {
  static Server server;
  return server;
}

// A 256 x 256 surface each tile is decoded onto, as the layer's items are.
struct TileSurface {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 256, 256);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  ~TileSurface() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

// A view whose tile window is exactly kColumns x kRows tiles.
struct View {
  double cx = 0, cy = 0;
  int32_t width = 0, height = 0;
  TileWindow window;
  View() {
    LonLatToMercator(kLon, kLat, cx, cy);
    for (width = (kColumns - 1) * 256; width < kColumns * 256; ++width)
      if (ComputeTileWindow(cx, cy, width, 1, kZoom, &window) &&
          window.x1 - window.x0 + 1 == kColumns)
        break;
    for (height = (kRows - 1) * 256; height < kRows * 256; ++height)
      if (ComputeTileWindow(cx, cy, width, height, kZoom, &window) &&
          window.y1 - window.y0 + 1 == kRows)
        break;
  }
};

const View& TheView() {
  static View view;
  return view;
}

size_t DownloaderPass(Gis_TileDownloader& downloader, TileSurface& surface) {
  const View& view = TheView();
  TileBatchContext context;
  context.viewWidth = view.width;
  context.viewHeight = view.height;
  double scale = kScale;
  size_t drawn = 0;
  if (!downloader.RequestTiles(&context, TheServer().Host(), 0, view.cx, view.cy, &scale, 96, 96))
    return 0;
  downloader.RunTileBatch(
      [&](ITF_TrackCancel*, ITF_DisplayCache*, TileRequest& tile, const TileBatchContext&) {
        drawn += imaging::PngDraw(surface.dc, tile.tile.data(), int32_t(tile.tile.size()), 0, 0,
                                  256, 256);
      },
      nullptr, nullptr, context);
  return drawn;
}

void DownloaderCold(benchmark::State& state) {
  ombrix_test::TempFolder cache;
  Gis_TileDownloader downloader;
  downloader.SetCacheRoot(Geo_PathFromNative(cache.path()) + L"/");
  TileSurface surface;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(fs::path(cache.path()) / "Map");
    state.ResumeTiming();
    if (DownloaderPass(downloader, surface) != kColumns * kRows)
      state.SkipWithError("tiles missing");
  }
}

void DownloaderWarm(benchmark::State& state) {
  ombrix_test::TempFolder cache;
  Gis_TileDownloader downloader;
  downloader.SetCacheRoot(Geo_PathFromNative(cache.path()) + L"/");
  TileSurface surface;
  DownloaderPass(downloader, surface);
  const size_t asked = TheServer().Requests();
  for (auto _ : state)
    if (DownloaderPass(downloader, surface) != kColumns * kRows)
      state.SkipWithError("tiles missing");
  if (TheServer().Requests() != asked) state.SkipWithError("the warm pass asked the server");
}

size_t Collect(char* data, size_t size, size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

std::vector<std::string> TileUrls() {
  const TileWindow& w = TheView().window;
  std::vector<std::string> urls;
  for (int y = w.y0; y <= w.y1; ++y)
    for (int x = w.x0; x <= w.x1; ++x)
      urls.push_back("http://127.0.0.1:" + std::to_string(TheServer().port) +
                     "/vt/lyrs=m@177000000&hl=zh-CN&gl=cn&x=" + std::to_string(x) +
                     "&y=" + std::to_string(y) + "&z=15&s=Galil");
  return urls;
}

void DecodeAndDraw(const std::string& png, QImage& surface) {
  const QImage tile = QImage::fromData(reinterpret_cast<const uchar*>(png.data()),
                                       static_cast<int>(png.size()), "PNG");
  QPainter painter(&surface);
  painter.drawImage(QRect(0, 0, 256, 256), tile);
}

void CurlCold(benchmark::State& state) {
  ombrix_test::TempFolder cache;
  const std::vector<std::string> urls = TileUrls();
  CURL* curl = curl_easy_init();
  std::string body;
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  QImage surface(256, 256, QImage::Format_RGB32);
  for (auto _ : state) {
    for (size_t i = 0; i < urls.size(); ++i) {
      body.clear();
      curl_easy_setopt(curl, CURLOPT_URL, urls[i].c_str());
      if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("curl failed");
      const std::string path = cache.join(std::to_string(i) + ".png");
      FILE* file = std::fopen(path.c_str(), "wb");
      std::fwrite(body.data(), 1, body.size(), file);
      std::fflush(file);
      fsync(fileno(file));
      std::fclose(file);
      DecodeAndDraw(body, surface);
    }
  }
  curl_easy_cleanup(curl);
}

void DecodeAlone(benchmark::State& state) {
  std::vector<std::string> tiles;
  CURL* curl = curl_easy_init();
  for (const std::string& url : TileUrls()) {
    std::string body;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_perform(curl);
    tiles.push_back(body);
  }
  curl_easy_cleanup(curl);
  QImage surface(256, 256, QImage::Format_RGB32);
  for (auto _ : state)
    for (const std::string& png : tiles) DecodeAndDraw(png, surface);
}

BENCHMARK(DownloaderCold)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(CurlCold)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(DownloaderWarm)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(DecodeAlone)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  TheServer();
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  const char* suffix = "/iterations:10/real_time";
  const char* warmSuffix = "/iterations:20/real_time";
  if (const auto r = ombrix_bench::Ratio(seconds, std::string("DownloaderCold") + suffix,
                                         std::string("CurlCold") + suffix))
    std::printf("48 tiles cold: downloader / curl = %.2f (target <= 1.50)\n", *r);
  if (const auto r = ombrix_bench::Ratio(seconds, std::string("DownloaderWarm") + warmSuffix,
                                         std::string("DecodeAlone") + warmSuffix))
    std::printf("48 tiles warm: downloader / decoding alone = %.2f (target <= 1.50)\n", *r);
  curl_global_cleanup();
  benchmark::Shutdown();
  return 0;
}
