/*
 * Checks a file name's extension against a list.
 */
#include "workspace/photo_extension.h"

#include <algorithm>

#include "geo_path.h"

bool HasPhotoExtension(const Geo_string& name, std::initializer_list<const wchar_t*> extensions) {
  if (name.find(L'.') == Geo_string::npos) return false;
  Geo_string extension = Geo_GetExtension(name);
  extension.toLower();
  // Only the name is lowercased, so extensions must be passed in lower case: "A.JPG" matches
  // L"jpg", never L"JPG".
  return std::any_of(extensions.begin(), extensions.end(),
                     [&](const wchar_t* wanted) { return extension == wanted; });
}
