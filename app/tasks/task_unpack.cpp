/*
 * Swaps a downloaded task into the projects folder by renames between sibling folders. UnpackTask
 * fills the hidden folder, PlaceUnpackedTask then gives it the task's name, and
 * RemoveUnpackLeftovers settles what an interrupted run left. The three share no state but the
 * folder names, so the prefixes alone tell the last one how far a run had come.
 */
#include "tasks/task_unpack.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "geo_path.h"
#include "geo_replace_file.h"
#include "stores/file_block.h"
#include "workspace/folder_tree.h"

namespace fs = std::filesystem;

namespace {

// IsTaskFolderName refuses names that begin with either prefix, so a listed task cannot collide
// with these folders.
constexpr const wchar_t* kUnpackPrefix = L".unpack-";
constexpr const wchar_t* kReplacedPrefix = L".replaced-";

Geo_string UnpackFolder(const Geo_string& projectsFolder, const Geo_string& name) {
  return Geo_JoinPath(projectsFolder, Geo_string(kUnpackPrefix) + name);
}

Geo_string ReplacedFolder(const Geo_string& projectsFolder, const Geo_string& name) {
  return Geo_JoinPath(projectsFolder, Geo_string(kReplacedPrefix) + name);
}

bool Rename(const Geo_string& from, const Geo_string& to) {
  return std::rename(Geo_PathToNative(from).c_str(), Geo_PathToNative(to).c_str()) == 0;
}

}  // namespace

bool IsUnpackFolderName(const Geo_string& name) {
  return name.starts_with(kUnpackPrefix) || name.starts_with(kReplacedPrefix);
}

bool UnpackTask(const Geo_string& projectsFolder, const Geo_string& name,
                const std::vector<std::uint8_t>& block) {
  const Geo_string folder = UnpackFolder(projectsFolder, name);
  // A leftover of an earlier unpack has to go first: mkdir fails on a folder that exists, and old
  // files would mix with the new ones.
  DeleteFolderFiles(folder);
  if (mkdir(Geo_PathToNative(folder).c_str(), 0777) != 0) return false;
  if (SaveBufferToFile(block.data(), block.size(), folder + L"/")) return true;
  DeleteFolder(folder);
  return false;
}

bool PlaceUnpackedTask(const Geo_string& projectsFolder, const Geo_string& name) {
  const Geo_string unpacked = UnpackFolder(projectsFolder, name);
  const Geo_string task = Geo_JoinPath(projectsFolder, name);
  const Geo_string replaced = ReplacedFolder(projectsFolder, name);
  // The unpacked files' names reach the card before the folder takes the
  // task's name, so a power loss after the rename finds them.
  Geo_SyncToDisk(Geo_PathToNative(unpacked));
  // A folder cannot be renamed onto one that still holds files, so an earlier replaced task is
  // cleared before the name is needed.
  DeleteFolderFiles(replaced);
  const bool hadTask = IsFolder(task);
  // The order matters: the old task must leave the name before the new one can take it, and if the
  // first rename fails the second is not tried.
  if ((!hadTask || Rename(task, replaced)) && Rename(unpacked, task)) {
    DeleteFolderFiles(replaced);
    return true;
  }
  // Only when the old task had already moved aside is there something to put back; if its own
  // rename failed, it still stands under its name.
  if (hadTask && !IsFolder(task)) Rename(replaced, task);
  DeleteFolderFiles(unpacked);
  return false;
}

void RemoveUnpackLeftovers(const Geo_string& projectsFolder) {
  // Listed first: the folder is not changed under the listing.
  std::vector<Geo_string> names;
  std::error_code error;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(Geo_PathToNative(projectsFolder), error))
    names.push_back(Geo_PathFromNative(entry.path().filename().string()));
  for (const Geo_string& name : names) {
    const Geo_string folder = Geo_JoinPath(projectsFolder, name);
    if (name.starts_with(kUnpackPrefix)) {
      DeleteFolderFiles(folder);
    } else if (name.starts_with(kReplacedPrefix)) {
      // Cutting off the 10 characters of the prefix gives the task's name: ".replaced-A" belongs
      // to "A".
      const Geo_string task =
          Geo_JoinPath(projectsFolder, name.substr(std::wstring_view(kReplacedPrefix).size()));
      // A kill between the two renames of PlaceUnpackedTask leaves no folder under the task's
      // name, so the old task is renamed back. Where a folder stands there, the rename is not
      // tried.
      if (IsFolder(task) || !Rename(folder, task)) DeleteFolderFiles(folder);
    }
  }
}
