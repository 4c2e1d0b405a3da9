// The circle point symbol against plain QPainter: 100,000 points on a
// 480x640 RGB32 surface, drawn once through Gis_SimplePointSymbol (as point
// geometries and as records in memory) and once as the same filled circles
// with the same pen on one QPainter, in the same run; the ratios of their
// times are printed at the end (target: at most 2).
//
// The symbol makes its pen and brush at every draw call, as symbols do;
// QPainter keeps one of each. The drawing-layer calls alone are timed too,
// so that the ratio splits into the layer's share and the symbol's.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "core/byte_access.h"
#include "display/gis_display_trans.h"
#include "display/gis_simple_point_symbol.h"
#include "geometry/gis_point.h"

using namespace korvath_map;

namespace {

constexpr int kWidth = 480, kHeight = 640, kPoints = 100000;
// 2 mm at 96 dpi: radius trunc(3.78) = 3 pixels; a 0.5 mm outline is 1 pixel.
constexpr double kSizeMm = 2.0;
constexpr int kRadius = 3;
constexpr COLORREF kColour = 0xFA3200;
constexpr size_t kRecordBytes = 28;  // type, x, y, z

// Map points in metres on a view of one pixel per metre centred on the
// surface, so device = map + half the surface.
struct Points {
  std::vector<Gis_ObjPtr<ITF_Geometry>> geometries;
  std::vector<unsigned char> records;  // kPoints records of kRecordBytes
  std::vector<QPoint> device;
  Points() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1);
    records.resize(kPoints * kRecordBytes);
    for (int i = 0; i < kPoints; ++i) {
      const QPoint at(x(random), y(random));
      const Gis_PointXYZ map{double(at.x() - kWidth / 2), double(kHeight / 2 - at.y()), 0};
      geometries.emplace_back(new Gis_Point(map));
      unsigned char* record = &records[size_t(i) * kRecordBytes];
      StoreLE<uint32_t>(record, kGeometryPoint);
      StoreLE(record + 4, map.x);
      StoreLE(record + 12, map.y);
      StoreLE(record + 20, map.z);
      device.push_back(at);
    }
  }
};

const Points& ThePoints() {
  static const Points points;
  return points;
}

// A white surface, the view onto it and a circle symbol prepared for both.
struct SymbolCanvas {
  QImage image{kWidth, kHeight, QImage::Format_RGB32};
  HDC dc;
  Gis_ObjPtr<Gis_DisplayTrans> trans{new Gis_DisplayTrans()};
  Gis_ObjPtr<Gis_SimplePointSymbol> symbol{new Gis_SimplePointSymbol()};
  SymbolCanvas() {
    image.fill(Qt::white);
    dc = CreateSurfaceDC(&image, 96, 96);
    RECT frame{0, 0, kWidth, kHeight};
    trans->SetMapUnits(kUnitsMetre);
    trans->SetDeviceFrame(&frame);
    symbol->SetSize(&kSizeMm);
    symbol->Prepare(dc, trans.get(), R2_COPYPEN);
  }
  ~SymbolCanvas() { DeleteDC(dc); }
};

void SymbolGeometries(benchmark::State& state) {
  const Points& p = ThePoints();
  SymbolCanvas canvas;
  for (auto _ : state)
    for (const auto& g : p.geometries) canvas.symbol->Draw(g);
}

void SymbolRecords(benchmark::State& state) {
  const Points& p = ThePoints();
  SymbolCanvas canvas;
  for (auto _ : state)
    for (size_t at = 0; at < p.records.size(); at += kRecordBytes)
      canvas.symbol->DrawRecord(&p.records[at]);
}

// The circle the drawing layer draws for Ellipse(x - r, y - r, x + r, y + r)
// with a 1-pixel pen: its box one pixel smaller, flat caps.
void QPainterCircles(benchmark::State& state) {
  const Points& p = ThePoints();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QColor colour(GetRValue(kColour), GetGValue(kColour), GetBValue(kColour));
  QPen pen(colour, 1);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(colour);
  for (auto _ : state)
    for (const QPoint& at : p.device)
      painter.drawEllipse(
          QRectF(at.x() - kRadius, at.y() - kRadius, 2 * kRadius - 1, 2 * kRadius - 1));
}

// The drawing-layer calls one symbol draw makes, without the symbol: how
// much of the symbol's time is the layer's making, selecting and deleting
// of a pen and a brush at every draw.
void LayerCalls(benchmark::State& state) {
  const Points& p = ThePoints();
  SymbolCanvas canvas;
  for (auto _ : state)
    for (const QPoint& at : p.device) {
      HGDIOBJ pen = CreatePen(PS_SOLID, 1, kColour);
      HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
      HGDIOBJ brush = CreateSolidBrush(kColour);
      HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
      Ellipse(canvas.dc, at.x() - kRadius, at.y() - kRadius, at.x() + kRadius, at.y() + kRadius);
      SelectObject(canvas.dc, oldBrush);
      SelectObject(canvas.dc, oldPen);
      DeleteObject(brush);
      DeleteObject(pen);
    }
}

BENCHMARK(SymbolGeometries)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SymbolRecords)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LayerCalls)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(QPainterCircles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ThePoints();
  const ombrix_bench::Seconds seconds = ombrix_bench::RunAndKeepTimes();
  for (const char* form : {"SymbolGeometries", "SymbolRecords", "LayerCalls"}) {
    const std::string symbol = std::string(form) + "/iterations:3";
    if (const auto r = ombrix_bench::Ratio(seconds, symbol, "QPainterCircles/iterations:3"))
      std::printf("%s / QPainter = %.2f%s\n", form, *r,
                  std::string(form) == "LayerCalls" ? "" : " (target <= 2.00)");
  }
  benchmark::Shutdown();
  return 0;
}
