/*
 * Picks the photo names out of a feature's values into one comma-separated list, and turns such a
 * list into full paths, putting each name through the same test again. From the paths it makes the
 * list of names once more, or adds up the size of the pack they fill.
 */
#include "upload_photos.h"

#include <fstream>

#include "engine_out.h"
#include "geo_path.h"
#include "photo_extension.h"

using namespace korvath_map;

namespace {

bool IsUploadablePhoto(const Geo_string& name) {
  return Geo_IsPlainName(name) && HasPhotoExtension(name, {L"jpg", L"bmp"});
}

Geo_string LastPart(const Geo_string& path) {
  Geo_string folder, name;
  return Geo_SplitPath(path, folder, name) ? name : path;
}

// The whole file's size when it can be read to its end; 0 otherwise.
std::uint64_t ReadableSize(const Geo_string& path) {
  std::ifstream file(Geo_PathToNative(path), std::ios::binary);
  if (!file) return 0;
  char buffer[16384];
  // The last read of a file falls short and fails, so its bytes are counted through gcount: 20000
  // bytes come as 16384 and then 3616.
  std::uint64_t size = 0;
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) size += file.gcount();
  return file.bad() ? 0 : size;
}

}  // namespace

Geo_string CollectPhotoNames(ITF_VectorFeature* feature) {
  Geo_string names;
  if (!feature) return names;
  for (std::uint32_t i = 0; i < feature->GetValueCount(); ++i) {
    const Gis_ObjPtr<ITF_FieldValue> value =
        TakeOut<ITF_FieldValue>([&](ITF_FieldValue** out) { feature->GetValue(i, out); });
    if (!value) continue;
    std::string text;
    const Geo_string name(value->ToString(text));
    if (IsUploadablePhoto(name)) names += name + L",";
  }
  return names.trim(L",");
}

std::vector<Geo_string> UploadPhotoPaths(const Geo_string& folder, const Geo_string& names) {
  std::vector<Geo_string> parts, paths;
  names.split(parts, L",");
  for (const Geo_string& name : parts)
    if (IsUploadablePhoto(name)) paths.push_back(Geo_JoinPath(folder, name));
  return paths;
}

Geo_string JoinPhotoNames(const std::vector<Geo_string>& paths) {
  Geo_string names;
  for (const Geo_string& path : paths) names += LastPart(path) + L",";
  return names.trim(L",");
}

std::uint32_t GetPhotoPackSize(const std::vector<Geo_string>& paths) {
  std::uint64_t total = 0;
  for (const Geo_string& path : paths) {
    const std::uint64_t size = ReadableSize(path);
    // A missing, unreadable or empty file adds nothing, not even its name. A file of 1000 bytes
    // named a.jpg adds 1000 + 5 + 5 = 1010.
    if (size > 0) total += size + LastPart(path).toMultiByte().size() + 5;
  }
  return static_cast<std::uint32_t>(total);
}
