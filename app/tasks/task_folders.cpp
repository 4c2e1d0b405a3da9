#include "tasks/task_folders.h"

#include <sys/stat.h>

#include <algorithm>

#include "geo_path.h"
#include "settings/global_data.h"
#include "settings/project_setting.h"
#include "settings/task_type.h"
#include "stores/file_block.h"
#include "tasks/layer_journals.h"
#include "tasks/projects_cleaning.h"
#include "workspace/folder_tree.h"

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

bool OnOneFileSystem(const Geo_string& first, const Geo_string& second) {
  struct stat a {
  }, b{};
  return stat(Geo_PathToNative(first).c_str(), &a) == 0 &&
         stat(Geo_PathToNative(second).c_str(), &b) == 0 && a.st_dev == b.st_dev;
}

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
  // On one file system a task folder moves by renames, which keep its
  // layers' journals valid; a copy needs the layers repaired first.
  const bool copied = !OnOneFileSystem(downloads, completed);
  for (const Geo_string& file : ProjectFiles(downloads)) {
    const Geo_string name = TaskNameOf(file);
    // A file named ".xml" or "...xml" would name the download folder or
    // the data root itself.
    if (!Geo_IsPlainName(name) || name == openProject ||
        std::find(listedNames.begin(), listedNames.end(), name) != listedNames.end() ||
        HoldsUnsentBackup(downloads, name))
      continue;
    const Geo_string folder = Geo_JoinPath(downloads, name);
    if (copied) ReplayLayerJournals(folder);
    MoveFolder(folder, Geo_JoinPath(completed, name), true);
  }
}
