/*
 * Resolves a path to the spelling its folder lists: the folder is read entry by entry, an exact
 * name ends the search at once, and a match in other letter case is only remembered, since the
 * exact name may still follow.
 */
#include "settings/find_file_in_folder.h"

#include <dirent.h>

#include <memory>
#include <string>

#include "geo_path.h"

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

bool SameIgnoringCase(Geo_string a, Geo_string b) { return a.toLower() == b.toLower(); }

}  // namespace

std::optional<Geo_string> FindFileInFolder(const Geo_string& path) {
  Geo_string folder, name;
  if (!Geo_SplitPath(path, folder, name) || name.empty()) return std::nullopt;
  std::unique_ptr<DIR, DirCloser> dir(
      opendir(Geo_PathToNative(folder.empty() ? L"/" : folder).c_str()));
  if (!dir) return std::nullopt;
  const std::string exact = Geo_PathToNative(name);
  std::optional<std::string> other;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string listed = entry->d_name;
    if (listed == exact) return Geo_JoinPath(folder, name);
    // With "B.DAT" and "b.DAT" listed for "b.dat", "B.DAT" is kept whichever comes first.
    if (SameIgnoringCase(Geo_PathFromNative(listed), name) && (!other || listed < *other))
      other = listed;
  }
  if (!other) return std::nullopt;
  return Geo_JoinPath(folder, Geo_PathFromNative(*other));
}
