/*
 * Supplies the stamp's font description and picks a photo's format code from its name alone, never
 * opening the file.
 */
#include "photos/photo_stamp_style.h"

#include <algorithm>
#include <string_view>

#include "geo_path.h"
#include "imaging/photo_stamp.h"

LOGFONTW PhotoStampFont() {
  LOGFONTW font{};
  font.lfHeight = 20;
  font.lfWidth = 10;
  font.lfWeight = 600;
  font.lfPitchAndFamily = 0x20;
  constexpr std::wstring_view face = L"Times New Roman";
  // The zeroed struct provides the terminator that the copy leaves out.
  std::copy(face.begin(), face.end(), font.lfFaceName);
  return font;
}

int PhotoFormatOfName(const Geo_string& name) {
  Geo_string extension = Geo_GetExtension(name);
  // Keeps a photo named just "jpg" from passing as JPEG.
  if (extension.size() == name.size()) return imaging::kFormatBmp;  // no "." at all
  return extension.toLower() == L"jpg" ? imaging::kFormatJpeg : imaging::kFormatBmp;
}
