#include "button_strip.h"

#include "resource_picture.h"

namespace {

constexpr QRgb kMagenta = 0xFFFF00FF;

}  // namespace

std::vector<QPixmap> CutButtonStrip(const QImage& strip, int imageWidth) {
  std::vector<QPixmap> images;
  if (imageWidth <= 0) return images;
  QImage keyed = strip.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < keyed.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
    for (int x = 0; x < keyed.width(); ++x)
      if (row[x] == kMagenta) row[x] = 0;
  }
  const int count = keyed.width() / imageWidth;
  for (int i = 0; i < count; ++i)
    images.push_back(QPixmap::fromImage(keyed.copy(i * imageWidth, 0, imageWidth, keyed.height())));
  return images;
}

std::vector<QPixmap> LoadButtonStrip(UINT id, int imageWidth) {
  return CutButtonStrip(ResourcePicture(ProgramInstance(), ResourceKind::Bitmap, id), imageWidth);
}
