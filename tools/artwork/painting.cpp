// The shapes are outlines in a unit square, (0,0) top left to (1,1) bottom
// right, scaled into the centred square of the picture. The arrow stays
// within 0.46 of the middle, so it keeps its tips inside when turned.
#include "painting.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "theme_icons.h"

namespace {

// 96 dots per inch, fixed, so no screen setting reaches the file.
constexpr int kDotsPerMeter = 3780;

QPainterPath Polygon(std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(points));
  path.closeSubpath();
  return path;
}

QPainterPath Circle(QPointF centre, double radius) {
  QPainterPath path;
  path.addEllipse(centre, radius, radius);
  return path;
}

QPainterPath Box(double left, double top, double right, double bottom) {
  QPainterPath path;
  path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
  return path;
}

// A pointer with a notched tail, pointing north before it is turned.
QPainterPath Arrow(int turns) {
  QPainterPath north = Polygon({{0.5, 0.04}, {0.8, 0.84}, {0.5, 0.68}, {0.2, 0.84}});
  QTransform turn;
  turn.translate(0.5, 0.5).rotate(45.0 * turns).translate(-0.5, -0.5);
  return turn.map(north);
}

QPainterPath UnitShape(const Artwork& artwork) {
  const QPointF middle(0.5, 0.5);
  switch (artwork.shape) {
    case Shape::Disc:
      return Circle(middle, 0.42);
    case Shape::Square: {
      QPainterPath path;
      path.addRoundedRect(QRectF(0.08, 0.08, 0.84, 0.84), 0.14, 0.14);
      return path;
    }
    case Shape::Diamond:
      return Polygon({{0.5, 0.05}, {0.95, 0.5}, {0.5, 0.95}, {0.05, 0.5}});
    case Shape::Arrow:
      return Arrow(artwork.turns);
    case Shape::Pin: {
      QPainterPath head = Circle({0.5, 0.36}, 0.3);
      QPainterPath point = Polygon({{0.24, 0.5}, {0.76, 0.5}, {0.5, 0.95}});
      return head.united(point).subtracted(Circle({0.5, 0.36}, 0.11));
    }
    case Shape::Flag: {
      QPainterPath pole = Box(0.16, 0.06, 0.25, 0.95);
      QPainterPath cloth =
          Polygon({{0.25, 0.08}, {0.88, 0.08}, {0.72, 0.29}, {0.88, 0.5}, {0.25, 0.5}});
      return pole.united(cloth);
    }
    case Shape::Target: {
      QPainterPath ring = Circle(middle, 0.38).subtracted(Circle(middle, 0.27));
      return ring.united(Box(0.05, 0.46, 0.95, 0.54)).united(Box(0.46, 0.05, 0.54, 0.95));
    }
    case Shape::Label:  // the whole cell, not a unit square
    case Shape::Icons:
      break;
  }
  return {};
}

// The largest bold face up to `tallest` pixels whose text is at most
// `widest` wide.
QFont GlyphFont(const QString& text, double tallest, double widest) {
  QFont font("Liberation Sans");
  font.setBold(true);
  font.setStyleStrategy(QFont::NoSubpixelAntialias);
  for (int pixels = std::max(1, int(tallest)); pixels > 1; --pixels) {
    font.setPixelSize(pixels);
    if (QFontMetricsF(font).horizontalAdvance(text) <= widest) return font;
  }
  font.setPixelSize(1);
  return font;
}

// Magenta is the key colour the program's bars make transparent.
bool Keyed(const Artwork& artwork) { return artwork.back == QColor(255, 0, 255); }

// The shape, text and mark in the centred square of `cell`; a label's
// over the whole cell, its text up to two thirds of the cell's height and
// most of its width.
void PaintCell(QPainter& painter, const Artwork& artwork, const QRect& cell, const QString& text) {
  const bool label = artwork.shape == Shape::Label;
  const double side = std::min(cell.width(), cell.height());
  const QRectF square(cell.left() + (cell.width() - side) / 2,
                      cell.top() + (cell.height() - side) / 2, side, side);
  QTransform toSquare;
  toSquare.translate(square.left(), square.top()).scale(side, side);

  QPainterPath shape;
  if (label) {
    shape.addRect(QRectF(cell));
  } else {
    shape = toSquare.map(UnitShape(artwork));
  }
  painter.fillPath(shape, artwork.fill);
  if (artwork.line)
    painter.strokePath(shape, QPen(*artwork.line, std::max(1.0, side / 16), Qt::SolidLine,
                                   Qt::RoundCap, Qt::RoundJoin));
  if (!text.isEmpty()) {
    QFont font = label ? GlyphFont(text, cell.height() * 2.0 / 3, cell.width() * 0.85)
                       : GlyphFont(text, side / 2, side * 0.8);
    if (Keyed(artwork)) font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(artwork.ink);
    painter.drawText(label ? QRectF(cell) : square, Qt::AlignCenter, text);
  }
  if (artwork.mark) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(*artwork.mark);
    painter.drawEllipse(toSquare.map(QPointF(0.82, 0.18)), side * 0.16, side * 0.16);
  }
}

// Every pixel fully painted or not at all: half-covered ones count when
// covered at least half, in their own colour.
QImage HardEdged(const QImage& icons) {
  QImage edged = icons.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < edged.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(edged.scanLine(y));
    for (int x = 0; x < edged.width(); ++x)
      row[x] = qAlpha(row[x]) >= 128 ? (row[x] | 0xFF000000u) : 0u;
  }
  return edged;
}

void PaintIconCell(QPainter& painter, const Artwork& artwork, const IconTheme& theme,
                   const QRect& cell, const IconCell& icons) {
  const QImage painted = theme.PaintCell(icons, cell.size());
  painter.drawImage(cell.topLeft(), Keyed(artwork) ? HardEdged(painted) : painted);
}

}  // namespace

QImage PaintArtwork(const Artwork& artwork, const IconTheme& theme) {
  const bool icon = artwork.kind == ArtworkKind::Icon;
  QImage image(artwork.width, artwork.height,
               icon ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  image.setDotsPerMeterX(kDotsPerMeter);
  image.setDotsPerMeterY(kDotsPerMeter);
  image.fill(artwork.back ? *artwork.back : icon ? QColor(Qt::transparent) : QColor(Qt::white));

  QPainter painter(&image);
  // Smoothed edges over a key colour would leave a fringe of near-key pixels
  // once the key is made transparent.
  if (!Keyed(artwork)) painter.setRenderHint(QPainter::Antialiasing);
  const int cellWidth = artwork.width / artwork.cells;
  const QStringList texts = artwork.text.split('|');
  for (int cell = 0; cell < artwork.cells; ++cell) {
    const QRect place(cell * cellWidth, 0, cellWidth, artwork.height);
    if (artwork.shape == Shape::Icons) {
      PaintIconCell(painter, artwork, theme, place, artwork.icons[size_t(cell)]);
      continue;
    }
    const QString text = texts.size() == 1 ? texts[0] : texts[cell];
    PaintCell(painter, artwork, place, text);
  }
  painter.end();
  return icon ? image.convertToFormat(QImage::Format_ARGB32) : image;
}
