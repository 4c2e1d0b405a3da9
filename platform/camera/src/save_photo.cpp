/*
 * Encodes the photo completely in memory before Geo_ReplaceFile is called, so a failed encoding
 * never touches the folder.
 */
#include "save_photo.h"

#include <QBuffer>
#include <QByteArray>

#include <string_view>

#include "geo_path.h"
#include "geo_replace_file.h"
#include "photo_format.h"

namespace {

// Qt's quality scale (0-100) for JPEG; -1 is Qt's own default. The other
// formats are lossless and ignore it.
int QtQuality(CameraStillQuality quality) {
  switch (quality) {
    case CameraStillQuality::Low:
      return 50;
    case CameraStillQuality::Normal:
      return 75;
    case CameraStillQuality::High:
      return 95;
    case CameraStillQuality::Default:
      break;
  }
  // Reached by Default and by a value outside the enumeration.
  return -1;
}

}  // namespace

bool SavePhoto(const QImage& picture, const Geo_string& folder, const Geo_string& name,
               CameraStillQuality quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, PhotoFormatForName(name), QtQuality(quality))) return false;
  // The string_view only borrows the bytes, so the array has to live until this call returns; the
  // explicit size keeps zero bytes inside the picture data.
  return Geo_ReplaceFile(
      Geo_PathToNative(Geo_JoinPath(folder, name)),
      {std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))}, 0644);
}
