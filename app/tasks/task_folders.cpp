#include "task_folders.h"

#include <sys/stat.h>

#include <algorithm>

#include "file_block.h"
#include "folder_tree.h"
#include "geo_path.h"
#include "global_data.h"
#include "project_setting.h"
#include "projects_cleaning.h"
#include "task_type.h"

namespace {

// The project files below the download folder (none without one).
std::vector<Geo_string> ProjectFiles(const Geo_string& downloadFolder) {
  std::vector<Geo_string> files;
  FindFilesRecursive(downloadFolder, files, L"xml");
  return files;
}

Geo_string TaskNameOf(const Geo_string& projectFile) {
  Geo_string folder, name;
  if (!Geo_SplitPath(projectFile, folder, name)) name = projectFile;
  return Geo_RemoveExtension(name);
}

void MakeFolder(const Geo_string& folder) { mkdir(Geo_PathToNative(folder).c_str(), 0777); }

}  // namespace

Geo_string TaskDownloadFolder(const Geo_string& dataRoot) {
  return dataRoot.empty() ? Geo_string() : Geo_JoinPath(dataRoot, CGlobalData::kNetProjectFolder);
}

Geo_string TaskCompletedFolder(const Geo_string& dataRoot) {
  return dataRoot.empty() ? Geo_string() : Geo_JoinPath(dataRoot, L"ProjectNetCompleted");
}

std::vector<TaskRow> LocalTaskRows(const Geo_string& dataRoot) {
  std::vector<TaskRow> rows;
  for (const Geo_string& file : ProjectFiles(TaskDownloadFolder(dataRoot))) {
    const Geo_string name = TaskNameOf(file);
    if (Geo_IsPlainName(name))
      rows.push_back({name, TaskTypeRowOf(CProjectSetting::ReadTaskType(file)).name});
  }
  return rows;
}

void TidyTaskFolders(const Geo_string& dataRoot, const std::vector<Geo_string>& listedNames,
                     const Geo_string& openProject) {
  if (dataRoot.empty()) return;
  const Geo_string downloads = TaskDownloadFolder(dataRoot);
  const Geo_string completed = TaskCompletedFolder(dataRoot);
  MakeFolder(downloads);
  MakeFolder(completed);
  for (const Geo_string& file : ProjectFiles(downloads)) {
    const Geo_string name = TaskNameOf(file);
    // A file named ".xml" or "...xml" would name the download folder or
    // the data root itself.
    if (!Geo_IsPlainName(name) || name == openProject ||
        std::find(listedNames.begin(), listedNames.end(), name) != listedNames.end() ||
        HoldsUnsentBackup(downloads, name))
      continue;
    MoveFolder(Geo_JoinPath(downloads, name), Geo_JoinPath(completed, name), true);
  }
}
