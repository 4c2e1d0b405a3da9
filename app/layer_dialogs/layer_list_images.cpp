/*
 * Paints the layer list's image strip and the tool bar pictures in code instead of loading
 * bitmaps. Every picture starts as a field of the mask colour, and what stays unpainted is meant
 * to turn transparent when the caller keys that colour out. Shapes are given as fractions of the
 * picture's size, so one set of drawing functions serves both resolutions. The two public image
 * functions accept only their own resource ids and return an empty image for others.
 */
#include "layer_dialogs/layer_list_images.h"

#include <QPainter>

#include "resources/resource_ids.h"
#include "ui/colour_key.h"
#include "ui/screen_metrics.h"

namespace {

const QColor kKey(GetRValue(kPictureMaskColour), GetGValue(kPictureMaskColour),
                  GetBValue(kPictureMaskColour));
const QColor kInk(40, 40, 40);
const QColor kBlue(31, 95, 191);
const QColor kHighlight(255, 214, 64);

constexpr int kStripImages = 17;

// A check box, ticked or empty, in the square of side s.
void DrawBox(QPainter& p, int s, bool ticked) {
  // For a side of 20 the inset is 3 and the box 14 wide.
  const qreal inset = s * 0.15;
  const QRectF box(inset, inset, s - 2 * inset, s - 2 * inset);
  p.fillRect(box, Qt::white);
  // The lower limit keeps the outline at least one pixel wide at small sizes.
  p.setPen(QPen(kInk, std::max(1.0, s / 15.0)));
  p.drawRect(box);
  if (!ticked) return;
  p.setPen(QPen(kBlue, std::max(1.5, s / 8.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const QPointF tick[] = {{s * 0.27, s * 0.5}, {s * 0.43, s * 0.68}, {s * 0.74, s * 0.3}};
  p.drawPolyline(tick, 3);
}

// A point, line or polygon layer (kind 0, 1, 2), or another layer (3).
void DrawLayerKind(QPainter& p, int s, int kind, bool current) {
  // Filled first, so that the layer's shape lies on top of the highlight.
  if (current) p.fillRect(QRectF(0, 0, s, s), kHighlight);
  p.setPen(QPen(kBlue, std::max(1.0, s / 10.0)));
  p.setBrush(kBlue);
  switch (kind) {
    case 0:
      p.drawEllipse(QPointF(s / 2.0, s / 2.0), s * 0.22, s * 0.22);
      break;
    case 1: {
      p.setBrush(Qt::NoBrush);
      const QPointF line[] = {{s * 0.15, s * 0.8}, {s * 0.45, s * 0.3}, {s * 0.85, s * 0.55}};
      p.drawPolyline(line, 3);
      break;
    }
    case 2: {
      p.setBrush(QColor(120, 170, 230));
      const QPointF area[] = {
          {s * 0.15, s * 0.75}, {s * 0.3, s * 0.2}, {s * 0.85, s * 0.3}, {s * 0.75, s * 0.85}};
      p.drawPolygon(area, 4);
      break;
    }
    default: {
      // A grid of tiles: raster and web layers.
      p.setBrush(QColor(150, 200, 150));
      // Four tiles in two rows: for a side of 20 they start at 3 and 10, each 7 wide, and end at
      // 17.
      const qreal a = s * 0.15, w = s * 0.35;
      for (qreal y : {a, a + w})
        for (qreal x : {a, a + w}) p.drawRect(QRectF(x, y, w, w));
      break;
    }
  }
}

void DrawListImage(QPainter& p, int s, int index) {
  // The index is the image's place in the strip. Indices 8 to 10 are point, line and polygon, 11
  // to 13 the same highlighted, so 12 gives kind 1, a highlighted line. Indices 0, 3, 4, 7 and 14
  // draw nothing and stay in the mask colour.
  switch (index) {
    case 1:
    case 2:
      DrawBox(p, s, false);
      break;
    case 5:
    case 6:
      DrawBox(p, s, true);
      break;
    case 8:
    case 9:
    case 10:
      DrawLayerKind(p, s, index - 8, false);
      break;
    case 11:
    case 12:
    case 13:
      DrawLayerKind(p, s, index - 11, true);
      break;
    case 15:
    case 16:
      DrawLayerKind(p, s, 3, index == 16);
      break;
    default:
      break;
  }
}

// An arrow down (or up) through the middle, with a bar at its end when
// `bar`.
void DrawArrow(QPainter& p, const QSizeF& size, bool down, bool bar) {
  const qreal w = size.width(), h = size.height();
  const qreal tip = down ? h * 0.85 : h * 0.15, tail = down ? h * 0.15 : h * 0.85;
  // `head` is where the shaft meets the triangle. For a height of 20 pointing down, the shaft runs
  // from 3 to 10 and the triangle from 10 to its tip at 17; pointing up mirrors this, which is why
  // the shaft below uses min and abs.
  const qreal head = down ? tip - h * 0.35 : tip + h * 0.35;
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawRect(QRectF(w * 0.4, std::min(tail, head), w * 0.2, std::abs(head - tail)));
  const QPointF arrow[] = {{w * 0.15, head}, {w * 0.85, head}, {w * 0.5, tip}};
  p.drawPolygon(arrow, 3);
  // The bar takes the outer 12% of the height, just beyond the tip at 85% or 15%.
  if (bar) p.fillRect(QRectF(w * 0.1, down ? h * 0.88 : 0, w * 0.8, h * 0.12), kInk);
}

void DrawButton(QPainter& p, const QSizeF& size, LayerButtonPicture picture) {
  const qreal w = size.width(), h = size.height();
  const qreal pen = std::max(1.0, w / 12.0);
  switch (picture) {
    case LayerButtonPicture::Create:
      p.setPen(QPen(kInk, pen));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(w * 0.2, h * 0.1, w * 0.6, h * 0.8));
      break;
    case LayerButtonPicture::Open: {
      p.setPen(QPen(kInk, pen));
      const QPointF tray[] = {
          {w * 0.1, h * 0.55}, {w * 0.1, h * 0.9}, {w * 0.9, h * 0.9}, {w * 0.9, h * 0.55}};
      p.drawPolyline(tray, 4);
      p.save();
      // Squeezing the height to 0.7 brings the tip from 0.85 to about 0.6 of the height, just
      // inside the tray, whose sides start at 0.55. The restore also brings back the pen and brush
      // DrawArrow changed.
      p.scale(1, 0.7);
      DrawArrow(p, size, true, false);
      p.restore();
      break;
    }
    case LayerButtonPicture::ToBottom:
    case LayerButtonPicture::MoveDown:
      DrawArrow(p, size, true, picture == LayerButtonPicture::ToBottom);
      break;
    case LayerButtonPicture::MoveUp:
    case LayerButtonPicture::ToTop:
      DrawArrow(p, size, false, picture == LayerButtonPicture::ToTop);
      break;
    case LayerButtonPicture::Remove:
      // A width of 16 gives a pen of about 2.7, a width of 32 about 5.3.
      p.setPen(QPen(QColor(208, 32, 32), std::max(2.0, w / 6.0), Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(w * 0.2, h * 0.2), QPointF(w * 0.8, h * 0.8));
      p.drawLine(QPointF(w * 0.8, h * 0.2), QPointF(w * 0.2, h * 0.8));
      break;
    case LayerButtonPicture::Blank:
      break;
  }
}

QImage KeyedImage(QSize size) {
  // The format carries no alpha, so transparency rests on the mask colour alone.
  QImage image(size, QImage::Format_RGB32);
  image.fill(kKey);
  return image;
}

}  // namespace

bool UsesLargeLayerPictures() { return AssumedScreenHiRes(); }

QImage LayerListStrip(UINT resource) {
  if (resource != IDB_LAYER_LIST && resource != IDB_LAYER_LIST_HIRES) return {};
  const int side = resource == IDB_LAYER_LIST_HIRES ? kLargeLayerImage : kSmallLayerImage;
  QImage strip = KeyedImage(QSize(side * kStripImages, side));
  QPainter painter(&strip);
  // No smoothing: an edge pixel blended with the key would show as pink.
  for (int i = 0; i < kStripImages; ++i) {
    // Each image is drawn from its own origin and clipped to its square, so a wide pen cannot
    // spill into the neighbour, and the restore keeps pen, brush and offset from carrying over to
    // the next one.
    painter.save();
    painter.translate(i * side, 0);
    painter.setClipRect(0, 0, side, side);
    DrawListImage(painter, side, i);
    painter.restore();
  }
  return strip;
}

QImage LayerButtonImage(UINT resource, LayerButtonPicture picture) {
  if (resource != IDR_LAYER_TOOL_BAR && resource != IDR_LAYER_TOOL_BAR_LARGE) return {};
  // These sizes must stay equal to the icon sizes CDlgLayer::CreateToolBar sets.
  const QSize size = resource == IDR_LAYER_TOOL_BAR_LARGE ? QSize(32, 32) : QSize(16, 15);
  QImage image = KeyedImage(size);
  QPainter painter(&image);
  DrawButton(painter, QSizeF(size), picture);
  return image;
}
