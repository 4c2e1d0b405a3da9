#include "photo_format.h"

#include "geo_path.h"

const char* PhotoFormatForName(const Geo_string& fileName) {
  // A name without "." has no extension, though Geo_GetExtension would
  // give the whole name.
  if (fileName.find(L'.') == Geo_string::npos) return "JPG";
  const Geo_string extension = Geo_GetExtension(fileName).toLower();
  if (extension == L"bmp") return "BMP";
  if (extension == L"png") return "PNG";
  return "JPG";
}
