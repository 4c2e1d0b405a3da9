// What the drawing benchmarks share: the map-feature sized shapes they
// draw, the two 480x640 RGB32 surfaces they time against each other (one
// under the drawing layer's device context, one under a plain QPainter,
// both white with the same 1-pixel line colour), and the reference run of
// the shapes as QPainter polylines.
//
// Each shape's vertices lie within 32 pixels of a random centre, which may
// lie near the border so that clipping happens.
#pragma once

#include "gdi/gdi.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <random>
#include <vector>

namespace ombrix_bench {

constexpr int kDrawWidth = 480, kDrawHeight = 640, kDrawShapes = 100000, kDrawVertices = 10;
constexpr int kDrawReach = 32;
constexpr COLORREF kDrawLine = RGB(200, 30, 30);

struct DrawShapes {
  std::vector<POINT> points;  // kDrawShapes * kDrawVertices, shape by shape
  std::vector<QPoint> qpoints;
  DrawShapes() {
    std::mt19937 random(12);
    std::uniform_int_distribution<int> cx(0, kDrawWidth - 1), cy(0, kDrawHeight - 1),
        d(-kDrawReach, kDrawReach);
    for (int s = 0; s < kDrawShapes; ++s) {
      int x = cx(random), y = cy(random);
      for (int v = 0; v < kDrawVertices; ++v) {
        POINT p{x + d(random), y + d(random)};
        points.push_back(p);
        qpoints.emplace_back(p.x, p.y);
      }
    }
  }
};

inline const DrawShapes& TheDrawShapes() {
  static const DrawShapes shapes;
  return shapes;
}

// The layer's device context on the surface, the line pen selected; set
// back and freed after the timing.
struct LayerCanvas {
  QImage image{kDrawWidth, kDrawHeight, QImage::Format_RGB32};
  HDC dc;
  HPEN pen;
  HGDIOBJ oldPen;
  LayerCanvas() {
    image.fill(Qt::white);
    dc = CreateSurfaceDC(&image, 96, 96);
    pen = CreatePen(PS_SOLID, 1, kDrawLine);
    oldPen = SelectObject(dc, pen);
  }
  ~LayerCanvas() {
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    DeleteDC(dc);
  }
};

// One QPainter on the surface holding the same line colour.
struct PlainCanvas {
  QImage image{kDrawWidth, kDrawHeight, QImage::Format_RGB32};
  QPainter painter;
  PlainCanvas() {
    image.fill(Qt::white);
    painter.begin(&image);
    QPen pen(QColor(GetRValue(kDrawLine), GetGValue(kDrawLine), GetBValue(kDrawLine)), 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setCosmetic(true);  // Qt's fastest hairline
    painter.setPen(pen);
  }
};

// The reference: every shape as one QPainter polyline.
inline void QPainterPolylines(benchmark::State& state) {
  const DrawShapes& s = TheDrawShapes();
  PlainCanvas canvas;
  QPainter& p = canvas.painter;
  for (auto _ : state)
    for (int i = 0; i < kDrawShapes; ++i)
      p.drawPolyline(&s.qpoints[size_t(i * kDrawVertices)], kDrawVertices);
}

}  // namespace ombrix_bench
