/*
 * Walks the entries of one folder, skips directories and files whose extension gives no layer
 * kind, and turns the rest into LayerItem records. LayerVectorOf makes that choice, and its result
 * also becomes the item's LayerVector.
 */
#include "projects/layer_files.h"

#include <cwctype>
#include <filesystem>
#include <system_error>

#include "geo_path.h"

namespace {

// LayerVector of a layer file's lowered extension; -1 for any other file.
int LayerVectorOf(const Geo_string& fileName) {
  Geo_string extension = Geo_GetExtension(fileName);
  // Without this test a file named just "gdx" would pass as a vector layer.
  if (extension.size() == fileName.size()) return -1;  // no "."
  for (wchar_t& c : extension) c = towlower(c);
  if (extension == L"gdx") return 1;
  if (extension == L"rsd") return 0;
  return -1;
}

}  // namespace

std::vector<LayerItem> FindLayerFiles(const Geo_string& folder, int isBaseMap, int layerEdit) {
  std::vector<LayerItem> items;
  std::error_code error;
  std::filesystem::directory_iterator entries(Geo_PathToNative(folder), error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    // This call writes to the loop's `error` too, but increment sets it afresh before the loop
    // tests it again.
    if (entries->is_directory(error)) continue;
    const Geo_string fileName = Geo_PathFromNative(entries->path().filename().string());
    const int vector = LayerVectorOf(fileName);
    if (vector < 0) continue;
    LayerItem item;
    item.name = Geo_RemoveExtension(fileName);
    item.LayerType = -1;
    item.LayerVisible = 1;
    item.IsBaseMap = isBaseMap;
    item.LayerEdit = layerEdit;
    item.LayerVector = vector;
    items.push_back(item);
  }
  return items;
}
