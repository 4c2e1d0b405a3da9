// The screen display's pictures against plain QPainter: 1,000 pan frames
// and 1,000 presented pictures of a 480 x 640 map, in the same run; the
// ratios of their times are printed at the end (target: at most 1.5).
//
// The map: 20,000 short lines drawn into the layer cache and committed to
// the base image, and marks on both overlay caches (drawn with plain
// drawing calls on their contexts, as the program draws its marks). The
// reference composes the same pictures from the same pixels: the base
// image, the overlays as ARGB32 images with a transparent background, the
// scale bar and its texts, then one copy to the window.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <random>
#include <string>

#include "bench_ratio.h"
#include "display/gis_screen_display.h"
#include "display/scale_bar.h"

using namespace korvath_map;

namespace {

constexpr int kWidth = 480, kHeight = 640, kFrames = 1000, kLines = 20000, kMarks = 200;
constexpr COLORREF kBack = 0xFCEEE6, kBar = 0xFEC121;

QColor Colour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Random short lines (the layer) or small boxes (the marks) drawn with
// plain drawing calls.
void DrawLines(HDC dc, int count, COLORREF colour, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), d(-20, 20);
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  for (int i = 0; i < count; ++i) {
    const int x0 = x(random), y0 = y(random);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x0 + d(random), y0 + d(random));
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawMarks(HDC dc, COLORREF colour, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> x(0, kWidth - 12), y(0, kHeight - 12);
  HBRUSH brush = CreateSolidBrush(colour);
  for (int i = 0; i < kMarks; ++i) {
    const int left = x(random), top = y(random);
    const RECT box{left, top, left + 10, top + 10};
    FillRect(dc, &box, brush);
  }
  DeleteObject(brush);
}

// The pixels of a context as an RGB32 image.
QImage PictureOf(HDC dc) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  HDC copy = CreateSurfaceDC(&image, 96, 96);
  BitBlt(copy, 0, 0, kWidth, kHeight, dc, 0, 0, SRCCOPY);
  DeleteDC(copy);
  return image;
}

// An overlay as QPainter keeps one: its white is transparent.
QImage Transparent(const QImage& picture) {
  QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((row[x] & 0xFFFFFF) == 0xFFFFFF) row[x] = 0;
  }
  return out;
}

// The screen display attached to a window surface, its map drawn.
struct Scene {
  QImage window{kWidth, kHeight, QImage::Format_RGB32};
  HDC dc = CreateSurfaceDC(&window, 96, 96);
  Gis_ObjPtr<Gis_ScreenDisplay> display{new Gis_ScreenDisplay()};
  QImage base, overlay, topOverlay;  // the same pixels for the reference
  std::wstring label;

  Scene() {
    display->SetDC(dc);
    const RECT frame{0, 0, kWidth, kHeight};
    display->SetDeviceFrame(&frame);
    const int32_t layer = display->GetCacheId();
    HDC layerDc = nullptr, overlayDc = nullptr, topDc = nullptr;
    display->GetCacheDC(layer, &layerDc);
    display->GetCacheDC(display->GetOverlayCacheId(), &overlayDc);
    display->GetCacheDC(display->GetTopOverlayCacheId(), &topDc);
    display->EraseCacheEnvelope(layer, nullptr);
    display->CopyBaseToCacheShifted(layer, 0, 0);
    DrawLines(layerDc, kLines, RGB(40, 90, 160), 3);
    display->CommitCache(layer);
    DrawMarks(overlayDc, RGB(255, 0, 0), 5);
    DrawMarks(topDc, RGB(0, 160, 0), 7);
    Gis_ObjPtr<ITF_DisplayTrans> trans;
    display->GetDisplayTrans(&trans);
    label = ScaleBarLabel(trans->GetScale(nullptr));
    display->CopyTo(dc, &frame, SRCCOPY);  // the base image, by way of the window
    base = window.copy();
    overlay = Transparent(PictureOf(overlayDc));
    topOverlay = Transparent(PictureOf(topDc));
  }
  ~Scene() {
    display = nullptr;
    DeleteDC(dc);
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void ScreenRefresh(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state)
    for (int i = 0; i < kFrames; ++i) s.display->Refresh();
}

void ScreenPan(benchmark::State& state) {
  Scene& s = TheScene();
  const POINT start{200, 300};
  s.display->BeginPan(&start);
  for (auto _ : state)
    for (int i = 0; i < kFrames; ++i) {
      const POINT to{200 + i % 60, 300 - i % 40};
      s.display->PanTo(&to);
    }
  s.display->EndPan();
}

// The reference: what the screen display composes, with one QPainter per
// picture, the overlays blended by their alpha.
struct PlainPictures {
  const Scene& scene;
  QImage composition{kWidth, kHeight, QImage::Format_RGB32};
  QImage window{kWidth, kHeight, QImage::Format_RGB32};
  QFont font;

  explicit PlainPictures(const Scene& s) : scene(s) {
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::NoAntialias);
  }
  void Bar(QPainter& p) {
    const int x0 = kWidth - 120, y0 = kHeight - 40, length = 38;
    p.setFont(font);
    p.setPen(Colour(255));
    p.drawText(QPoint(x0, y0 - 30 + 13), QString::fromStdWString(scene.label));
    p.setPen(Colour(kBar));
    p.drawText(QPoint(x0 - 22, y0 - 12 + 13), QStringLiteral("d"));
    p.setPen(Qt::black);
    p.setBrush(Colour(kBar));
    p.drawRect(x0, y0, length - 1, length / 6 - 1);
  }
  void Present() {
    QPainter w(&window);
    w.setCompositionMode(QPainter::CompositionMode_Source);
    w.drawImage(0, 0, composition);
  }
  void Refresh() {
    {
      QPainter p(&composition);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(0, 0, scene.base);
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      p.drawImage(0, 0, scene.overlay);
      p.drawImage(0, 0, scene.topOverlay);
      Bar(p);
    }
    Present();
  }
  void PanTo(int dx, int dy) {
    {
      QPainter p(&composition);
      p.fillRect(composition.rect(), Colour(kBack));
      p.drawImage(dx, dy, scene.base);
      p.drawImage(dx, dy, scene.overlay);
      p.drawImage(dx, dy, scene.topOverlay);
      Bar(p);
    }
    Present();
  }
};

void QPainterRefresh(benchmark::State& state) {
  PlainPictures plain(TheScene());
  for (auto _ : state)
    for (int i = 0; i < kFrames; ++i) plain.Refresh();
}

void QPainterPan(benchmark::State& state) {
  PlainPictures plain(TheScene());
  for (auto _ : state)
    for (int i = 0; i < kFrames; ++i) plain.PanTo(i % 60, -(i % 40));
}

BENCHMARK(ScreenRefresh)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(QPainterRefresh)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ScreenPan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(QPainterPan)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // text needs it
  TheScene();
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  for (const char* what : {"Refresh", "Pan"}) {
    const std::string ours = std::string("Screen") + what + "/iterations:3";
    const std::string plain = std::string("QPainter") + what + "/iterations:3";
    if (const auto r = ombrix_bench::Ratio(seconds, ours, plain))
      std::printf("%s: screen display / QPainter = %.2f (target <= 1.50)\n", what, *r);
  }
  benchmark::Shutdown();
  return 0;
}
