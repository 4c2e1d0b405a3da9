#include "projects/project_names.h"

#include "geo_path.h"
#include "stores/file_block.h"

std::vector<Geo_string> FindProjectNames(const Geo_string& folder) {
  std::vector<Geo_string> paths;
  FindFilesRecursive(folder, paths, L"xml");
  std::vector<Geo_string> names;
  for (const Geo_string& path : paths) {
    Geo_string parent, fileName;
    if (!Geo_SplitPath(path, parent, fileName)) continue;
    const Geo_string name = fileName.substr(0, fileName.find(L'.'));
    // ".xml" names no project: an empty name could be neither opened nor shown.
    if (!name.empty()) names.push_back(name);
  }
  return names;
}
