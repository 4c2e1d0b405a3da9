/*
 * Masks a whole strip once, then slices it from the left; loading by id ends in the same cut.
 */
#include "frame/button_strip.h"

#include "resources/resource_picture.h"
#include "ui/colour_key.h"

std::vector<QPixmap> CutButtonStrip(const QImage& strip, int imageWidth) {
  std::vector<QPixmap> images;
  if (imageWidth <= 0) return images;
  const QImage keyed = TransparentWhere(strip, kPictureMaskColour);
  // Whole images only: 70 pixels cut at 16 give 4.
  const int count = keyed.width() / imageWidth;
  for (int i = 0; i < count; ++i)
    images.push_back(QPixmap::fromImage(keyed.copy(i * imageWidth, 0, imageWidth, keyed.height())));
  return images;
}

std::vector<QPixmap> LoadButtonStrip(UINT id, int imageWidth) {
  return CutButtonStrip(ResourcePicture(ProgramInstance(), ResourceKind::Bitmap, id), imageWidth);
}
