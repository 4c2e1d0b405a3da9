// Coordinates are on the 16-pixel grid, (0, 0) the top-left corner of the
// top-left pixel: a one-pixel line runs through pixel middles (x.5), a
// filled box from whole to whole numbers.
#include "own_pictograms.h"

#include <QPainterPath>
#include <QPolygonF>

#include <functional>
#include <map>

namespace {

const QColor kAccent(0x1d, 0x99, 0xf3);       // the theme's highlight blue
const QColor kAccentLight(0x93, 0xce, 0xe9);  // an area's inside

using Drawing = std::function<void(QPainter&, const QColor& ink)>;

QPen Line(const QColor& colour, double width = 1.0) {
  return QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

void Disc(QPainter& painter, QPointF centre, double radius, const QColor& colour) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(centre, radius, radius);
}

void Ring(QPainter& painter, QPointF centre, double radius, const QColor& colour) {
  painter.setPen(Line(colour));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(centre, radius, radius);
}

// A lens with its handle to the bottom right, and a minus in the lens.
void Magnifier(QPainter& painter, const QColor& ink) {
  Ring(painter, {6.5, 6.5}, 4.5, ink);
  painter.setPen(Line(ink, 2.0));
  painter.drawLine(QPointF(10.0, 10.0), QPointF(14.0, 14.0));
  painter.fillRect(QRectF(4, 6, 5, 1), ink);
}

// A vertex of the theme's node pictures: a square box.
void Vertex(QPainter& painter, QPointF middle, const QColor& ink) {
  painter.setPen(Line(ink));
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(middle.x() - 1.0, middle.y() - 1.0, 2.0, 2.0));
}

// A receiver's signal in the top-right corner: a dot sending a wave
// towards the bottom left.
void Signal(QPainter& painter) {
  const QPointF source(13.0, 3.0);
  constexpr double kWave = 4.0;
  Disc(painter, source, 1.5, kAccent);
  painter.setPen(Line(kAccent));
  painter.setBrush(Qt::NoBrush);
  painter.drawArc(QRectF(source.x() - kWave, source.y() - kWave, 2 * kWave, 2 * kWave), 180 * 16,
                  90 * 16);
}

// A collected point: a ring round a dot.
void Point(QPainter& painter, QPointF middle, double radius, const QColor& ink) {
  Ring(painter, middle, radius, ink);
  Disc(painter, middle, radius / 2.0, ink);
}

void Path(QPainter& painter, const QPolygonF& points, const QColor& ink) {
  painter.setPen(Line(ink));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(points);
  for (const QPointF& point : points) Vertex(painter, point, ink);
}

void Area(QPainter& painter, const QPolygonF& points, const QColor& ink) {
  painter.setPen(Line(ink));
  painter.setBrush(kAccentLight);
  painter.drawPolygon(points);
}

const std::map<QString, Drawing>& Drawings() {
  static const std::map<QString, Drawing> drawings = {
      {"zoom-in",
       [](QPainter& p, const QColor& ink) {
         Magnifier(p, ink);
         p.fillRect(QRectF(6, 4, 1, 5), ink);
       }},
      {"zoom-out", Magnifier},
      {"point",
       [](QPainter& p, const QColor& ink) {
         Point(p, {7.5, 8.5}, 5.0, ink);
       }},
      {"gps-point",
       [](QPainter& p, const QColor& ink) {
         Point(p, {6.5, 9.5}, 4.0, ink);
         Signal(p);
       }},
      {"gps-line",
       [](QPainter& p, const QColor& ink) {
         Path(p, QPolygonF({{2.5, 13.5}, {5.5, 8.5}, {8.5, 12.5}, {11.5, 9.5}}), ink);
         Signal(p);
       }},
      {"gps-area",
       [](QPainter& p, const QColor& ink) {
         Area(p, QPolygonF({{2.5, 13.5}, {3.5, 6.5}, {8.5, 8.5}, {12.5, 13.5}}), ink);
         Signal(p);
       }},
      {"averaging",
       [](QPainter& p, const QColor& ink) {
         for (QPointF sample :
              {QPointF(2, 3), QPointF(12, 2), QPointF(3, 12), QPointF(13, 12), QPointF(10, 7)})
           p.fillRect(QRectF(sample, QSizeF(2, 2)), ink);
         Ring(p, {7.5, 7.5}, 2.5, kAccent);
         p.fillRect(QRectF(7, 4, 1, 7), kAccent);
         p.fillRect(QRectF(4, 7, 7, 1), kAccent);
       }},
      {"area",
       [](QPainter& p, const QColor& ink) {
         Area(p, QPolygonF({{1.5, 13.5}, {3.5, 2.5}, {13.5, 1.5}, {14.5, 12.5}}), ink);
       }},
      {"dot",
       [](QPainter& p, const QColor& ink) {
         Disc(p, {11.5, 4.5}, 3.5, Qt::white);
         Disc(p, {11.5, 4.5}, 2.5, ink);
       }},
  };
  return drawings;
}

}  // namespace

bool IsOwnPictogram(const QString& name) { return Drawings().count(name) != 0; }

void PaintOwnPictogram(QPainter& painter, const QString& name, int pixels, const QColor& ink) {
  const auto found = Drawings().find(name);
  if (found == Drawings().end()) return;
  painter.save();
  painter.scale(double(pixels) / kOwnPictogramDesign, double(pixels) / kOwnPictogramDesign);
  found->second(painter, ink);
  painter.restore();
}
