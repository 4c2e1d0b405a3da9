#include "tasks/projects_cleaning.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "geo_path.h"
#include "geo_utf8.h"
#include "settings/project_files.h"
#include "stores/backup_copy_file.h"
#include "tasks/task_unpack.h"
#include "workspace/folder_tree.h"

namespace fs = std::filesystem;

bool HoldsUnsentBackup(const Geo_string& projectsFolder, const Geo_string& name) {
  const Geo_string backup = ProjectFilePath(ProjectFile::kBackup, projectsFolder, name);
  const std::optional<UnsentBackupRows> rows = ReadUnsentBackupRows(backup);
  // What a backup that cannot be read holds cannot be told; keeping it
  // loses nothing. Nor is a rescue a kill cut short, whose successor waits
  // beside the backup for its next opening, lost.
  return !rows || rows->records + rows->editNotes > 0 || BackupCopyWaits(backup) ||
         Geo_IsRegularFile(backup + Geo_FromUTF8(kRescueSuffix));
}

void CleanProjectsFolder(const Geo_string& projectsFolder,
                         const std::vector<Geo_string>& keptProjects) {
  enum class Entry { kFile, kFolder, kLinkToFolder };
  // Listed first: the folder is not changed under the listing.
  std::vector<std::pair<Geo_string, Entry>> entries;
  std::error_code error;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(Geo_PathToNative(projectsFolder), error))
    entries.emplace_back(Geo_PathFromNative(entry.path().filename().string()),
                         !entry.is_directory(error) ? Entry::kFile
                         : entry.is_symlink(error)  ? Entry::kLinkToFolder
                                                    : Entry::kFolder);
  for (const auto& [name, kind] : entries) {
    const Geo_string path = Geo_JoinPath(projectsFolder, name);
    if (kind != Entry::kFile &&
        (std::find(keptProjects.begin(), keptProjects.end(), name) != keptProjects.end() ||
         IsUnpackFolderName(name) || HoldsUnsentBackup(projectsFolder, name)))
      continue;
    // A project linked in from elsewhere stays reachable while a folder
    // in its place would stay; else the link alone goes.
    if (kind == Entry::kFolder)
      DeleteFolderFiles(path);
    else
      Geo_DeleteFile(path);
  }
}
