/*
 * Sorts the server's task records into offered and downloaded rows. Each record's name is read and
 * checked first, then its state picks the list, and for most states the disk decides whether a row
 * appears at all. Rows keep the server's order, and a name sent twice gives two rows.
 */
#include "tasks/task_list.h"

#include <algorithm>
#include <iterator>

#include "geo_gbk_field.h"
#include "geo_path.h"
#include "settings/find_file_in_folder.h"
#include "settings/project_files.h"
#include "settings/task_type.h"
#include "tasks/task_unpack.h"

namespace {

constexpr std::uint32_t kOffered = 24;
constexpr std::uint32_t kNeverListed[] = {21, 27};

// The task's name when it may become a folder name.
bool ReadTaskName(const Comm_UpTaskAck& task, Geo_string& name) {
  return Geo_ReadGbkField(task.taskName, sizeof task.taskName, name) && IsTaskFolderName(name);
}

}  // namespace

bool IsTaskFolderName(const Geo_string& name) {
  return Geo_IsPlainName(name) && !IsUnpackFolderName(name);
}

Geo_string TaskProjectFile(const Geo_string& downloadFolder, const Geo_string& name) {
  return ProjectFilePath(ProjectFile::kSettings, downloadFolder, name);
}

bool HasTaskProjectFile(const Geo_string& downloadFolder, const Geo_string& name) {
  // An empty folder answers false before a path is built from it.
  return !downloadFolder.empty() &&
         FindFileInFolder(TaskProjectFile(downloadFolder, name)).has_value();
}

SortedTasks SortTaskList(const std::vector<Comm_UpTaskAck>& tasks,
                         const Geo_string& downloadFolder) {
  SortedTasks sorted;
  for (const Comm_UpTaskAck& task : tasks) {
    Geo_string name;
    if (!ReadTaskName(task, name)) continue;
    const TaskRow row{name, TaskTypeRowOf(TaskTypeOfServerNumber(task.taskType)).name};
    // The offer is tested before the disk, so a task in state 24 is offered even when its project
    // file is here. State 21 gives no row; state 5 gives a downloaded row with the file and none
    // without it.
    if (task.taskState == kOffered) {
      sorted.offered.push_back(row);
    } else if (std::find(std::begin(kNeverListed), std::end(kNeverListed), task.taskState) ==
                   std::end(kNeverListed) &&
               HasTaskProjectFile(downloadFolder, name)) {
      sorted.downloaded.push_back(row);
    }
  }
  return sorted;
}
