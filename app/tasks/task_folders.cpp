#include "tasks/task_folders.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "geo_path.h"
#include "settings/find_file_in_folder.h"
#include "settings/global_data.h"
#include "settings/project_files.h"
#include "settings/project_setting.h"
#include "settings/task_type.h"
#include "stores/file_block.h"
#include "tasks/layer_journals.h"
#include "tasks/projects_cleaning.h"
#include "tasks/task_list.h"
#include "tasks/task_unpack.h"
#include "workspace/folder_tree.h"

namespace fs = std::filesystem;

namespace {

Geo_string TaskNameOf(const Geo_string& projectFile) {
  Geo_string folder, name;
  if (!Geo_SplitPath(projectFile, folder, name)) name = projectFile;
  return Geo_RemoveExtension(name);
}

// The first name below `folder` on the way to `path`, a path below it.
Geo_string FirstNameBelow(const Geo_string& folder, const Geo_string& path) {
  Geo_string below = path.substr(folder.size());
  while (!below.empty() && (below.front() == L'/' || below.front() == L'\\')) below.erase(0, 1);
  return below.substr(0, below.find_first_of(L"/\\"));
}

// The project files below the download folder (none without one), but
// those of unpacks.
std::vector<Geo_string> ProjectFiles(const Geo_string& downloadFolder) {
  std::vector<Geo_string> found, files;
  FindFilesRecursive(downloadFolder, found, L"xml");
  for (const Geo_string& file : found)
    if (!IsUnpackFolderName(FirstNameBelow(downloadFolder, file))) files.push_back(file);
  return files;
}

// The task folders to move: a folder whose project file is found, by its
// name, and a folder whose name already stands in the completed folder
// without a project file of its own: a move a kill interrupted after the
// project file went, which the rest of the folder follows now.
std::vector<Geo_string> TaskFolderNames(const Geo_string& downloads, const Geo_string& completed) {
  std::vector<Geo_string> names;
  for (const Geo_string& file : ProjectFiles(downloads)) names.push_back(TaskNameOf(file));
  std::error_code error;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(Geo_PathToNative(downloads), error)) {
    const Geo_string name = Geo_PathFromNative(entry.path().filename().string());
    if (!entry.is_symlink(error) && entry.is_directory(error) && !IsUnpackFolderName(name) &&
        !HasTaskProjectFile(downloads, name) && IsFolder(Geo_JoinPath(completed, name)))
      names.push_back(name);
  }
  return names;
}

// The names in the download folder of folders and of links to folders: a
// task folder linked in from elsewhere is a task on the device as well.
std::vector<Geo_string> FolderNames(const Geo_string& downloads) {
  std::vector<Geo_string> names;
  std::error_code error;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(Geo_PathToNative(downloads), error))
    if (entry.is_directory(error))
      names.push_back(Geo_PathFromNative(entry.path().filename().string()));
  return names;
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
  return dataRoot.empty() ? Geo_string() : Geo_JoinPath(dataRoot, kTaskProjectsFolder);
}

Geo_string TaskCompletedFolder(const Geo_string& dataRoot) {
  return dataRoot.empty() ? Geo_string() : Geo_JoinPath(dataRoot, kCompletedTasksFolder);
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

SortedTasks SortTasksOnDevice(const std::vector<Comm_UpTaskAck>& tasks,
                              const Geo_string& dataRoot) {
  const Geo_string downloads = TaskDownloadFolder(dataRoot);
  SortedTasks sorted = SortTaskList(tasks, downloads);
  const auto named = [](const Geo_string& name) {
    return [&name](const TaskRow& row) { return row.name == name; };
  };
  for (const Geo_string& name : FolderNames(downloads)) {
    if (!IsTaskFolderName(name)) continue;
    const std::optional<Geo_string> projectFile =
        FindFileInFolder(TaskProjectFile(downloads, name));
    if (!projectFile || !HoldsUnsentBackup(downloads, name)) continue;
    std::erase_if(sorted.offered, named(name));
    if (std::none_of(sorted.downloaded.begin(), sorted.downloaded.end(), named(name)))
      sorted.downloaded.push_back(
          {name, TaskTypeRowOf(CProjectSetting::ReadTaskType(*projectFile)).name});
  }
  return sorted;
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
  for (const Geo_string& name : TaskFolderNames(downloads, completed)) {
    // A file named ".xml" or "...xml" would name the download folder or
    // the data root itself.
    if (!Geo_IsPlainName(name) || name == openProject ||
        std::find(listedNames.begin(), listedNames.end(), name) != listedNames.end() ||
        HoldsUnsentBackup(downloads, name))
      continue;
    const Geo_string folder = Geo_JoinPath(downloads, name);
    if (copied) ReplayLayerJournals(folder);
    // The project file goes last: until then the task is found by it, and
    // found again, with what has not moved yet, after a kill.
    MoveFolder(folder, Geo_JoinPath(completed, name), true,
               ProjectFileName(ProjectFile::kSettings, name));
  }
}
