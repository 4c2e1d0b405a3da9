// Sub-folders are opened relative to their parent with O_NOFOLLOW, so a
// link to a folder (a link cycle included) is never entered and a folder
// cannot be swapped for a link mid-way. A link to a file is a file.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "geo_path.h"
#include "stores/file_block.h"

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The text after the last "."; false when the name has none.
bool ExtensionMatches(const Geo_string& name, const Geo_string& extension) {
  if (extension.empty()) return true;
  const size_t dot = name.rfind(L'.');
  return dot != Geo_string::npos && name.compare(dot + 1, Geo_string::npos, extension) == 0;
}

// Takes over `fd`, an open folder.
void SearchFolder(int fd, const Geo_string& folder, std::vector<Geo_string>& paths,
                  const Geo_string& extension) {
  DIR* listing = fdopendir(fd);
  if (listing == nullptr) {
    close(fd);
    return;
  }
  while (const dirent* entry = readdir(listing)) {
    const std::string native = entry->d_name;
    if (native == "." || native == "..") continue;
    const Geo_string name = Geo_PathFromNative(native);
    if (name.empty()) continue;
    struct stat status;
    if (fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const Geo_string path = Geo_JoinPath(folder, name);
    if (S_ISDIR(status.st_mode)) {
      const int child = openat(fd, entry->d_name, kFolderFlags);
      if (child >= 0) SearchFolder(child, path, paths, extension);
      continue;
    }
    if (S_ISLNK(status.st_mode) && fstatat(fd, entry->d_name, &status, 0) != 0) continue;
    if (S_ISREG(status.st_mode) && ExtensionMatches(name, extension)) paths.push_back(path);
  }
  closedir(listing);
}

}  // namespace

void FindFilesRecursive(const Geo_string& folder, std::vector<Geo_string>& paths,
                        const Geo_string& extension) {
  if (folder.empty()) return;
  // The folder itself is the caller's: a link given as the folder is followed.
  const int fd = open(Geo_PathToNative(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) SearchFolder(fd, folder, paths, extension);
}
