/*
 * A feature's attribute texts become one comma-joined list of names, which UploadPhotoPaths splits
 * and joins to a folder again; PhotoFileName and JoinPhotoNames go the other way, from paths to
 * names.
 */
#include "upload/upload_photos.h"

#include "engine_binding/engine_out.h"
#include "geo_path.h"
#include "upload/photo_pack.h"
#include "workspace/photo_extension.h"

using namespace korvath_map;

namespace {

bool IsUploadablePhoto(const Geo_string& name) {
  return Geo_IsPlainName(name) && HasPhotoExtension(name, {L"jpg", L"bmp"});
}

}  // namespace

Geo_string PhotoFileName(const Geo_string& path) {
  Geo_string folder, name;
  // A path that does not split comes back whole, so a bare name may be passed too.
  return Geo_SplitPath(path, folder, name) ? name : path;
}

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
  // Each name brought its own comma: "a.jpg,b.bmp," becomes "a.jpg,b.bmp".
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
  for (const Geo_string& path : paths) names += PhotoFileName(path) + L",";
  return names.trim(L",");
}

std::uint32_t GetPhotoPackSize(const std::vector<Geo_string>& paths) {
  // PhotoPack also streams the photos in the sender, so size and stream follow one rule.
  return static_cast<std::uint32_t>(PhotoPack(paths).Size());
}
