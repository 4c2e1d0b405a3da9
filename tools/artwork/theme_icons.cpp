#include "theme_icons.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <stdexcept>

#include "own_pictograms.h"

namespace {

// The colour the theme's designs name as their text colour, which a tint
// replaces.
constexpr char kThemeText[] = "#232629";
const QColor kThemeTextColour(0x23, 0x26, 0x29);
constexpr int kMaxMultiple = 4;
// A design a little larger than its cell may lose this much of its empty
// margin on each side, so that a 16-pixel design drawn twice as large fills
// a 30-pixel button.
constexpr int kMostCut = 1;

QString Named(const IconLayer& layer) { return layer.context + "/" + layer.name; }

// True when every pixel with paint of `image`, moved by `offset`, lies
// inside `size`.
bool PaintFits(const QImage& image, QPoint offset, QSize size) {
  const QRect inside(-offset, size);
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(row[x]) != 0 && !inside.contains(x, y)) return false;
  }
  return true;
}

}  // namespace

std::vector<int> IconTheme::Designs(const IconLayer& layer) const {
  if (layer.own) return {kOwnPictogramDesign};
  std::vector<int> sizes;
  const QDir context(m_folder + "/" + layer.context);
  for (const QString& folder : context.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool number = false;
    const int size = folder.toInt(&number);  // "16@2x" holds the same designs as "16"
    if (number && QFile::exists(context.filePath(folder + "/" + layer.name + ".svg")))
      sizes.push_back(size);
  }
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

QImage IconTheme::Render(const IconLayer& layer, int design, int pixels) const {
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  if (layer.own) {
    PaintOwnPictogram(painter, layer.name, pixels, layer.tint.value_or(kThemeTextColour));
    return image;
  }
  const QString path =
      QString("%1/%2/%3/%4.svg").arg(m_folder, layer.context).arg(design).arg(layer.name);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("cannot read " + path.toStdString());
  QByteArray svg = file.readAll();
  if (layer.tint) svg.replace(kThemeText, layer.tint->name().toLatin1());
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) throw std::runtime_error(path.toStdString() + " is not an SVG picture");
  renderer.render(&painter, QRectF(0, 0, pixels, pixels));
  return image;
}

QImage IconTheme::TryPixels(const IconCell& cell, int pixels, QSize size) const {
  const QPoint offset((size.width() - pixels) / 2, (size.height() - pixels) / 2);
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  for (const IconLayer& layer : cell) {
    // The smallest drawn for a whole part of `pixels`: the high-resolution
    // screen shows the normal screen's pictures twice as large, line for line.
    int design = 0;
    for (int size : Designs(layer))
      if (design == 0 && pixels % size == 0) design = size;
    if (design == 0) return {};
    const QImage icon = Render(layer, design, pixels);
    if (!PaintFits(icon, offset, size)) return {};
    painter.drawImage(offset, icon);
  }
  return picture;
}

QImage IconTheme::PaintCell(const IconCell& cell, QSize size) const {
  for (const IconLayer& layer : cell)
    if (Designs(layer).empty())
      throw std::runtime_error("the icon theme has no '" + Named(layer).toStdString() + "'");
  std::vector<int> sizes;
  for (int design : Designs(cell.front()))
    for (int multiple = 1; multiple <= kMaxMultiple; ++multiple) sizes.push_back(design * multiple);
  std::sort(sizes.begin(), sizes.end(), std::greater<>());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  for (int pixels : sizes) {
    if (pixels > std::min(size.width(), size.height()) + 2 * kMostCut) continue;
    QImage picture = TryPixels(cell, pixels, size);
    if (!picture.isNull()) return picture;
  }
  throw std::runtime_error("no size of '" + Named(cell.front()).toStdString() + "' fits " +
                           std::to_string(size.width()) + "x" + std::to_string(size.height()));
}
