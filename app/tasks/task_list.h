#pragma once
// The tasks as the chooser lists them: the server's task list sorted into
// the tasks it offers and those already on the device.
//
// A task's name comes from the server and becomes a folder and a file name
// under the download folder, so only a name that reads as GBK within its
// 128-byte field and is a task folder's name (IsTaskFolderName) is listed;
// a task with any other name is left out of both lists.

#include <cstdint>
#include <vector>

#include "comm_session_records.h"
#include "geo_string.h"

// One row of the chooser's lists: the name and the name of its type
// (task_type.h).
struct TaskRow {
  Geo_string name;
  Geo_string typeName;

  bool operator==(const TaskRow&) const = default;
};

// Whether a name from the server may name a task's folder: one plain path
// component (Geo_IsPlainName) that no unpack's hidden folder bears
// (task_unpack.h).
bool IsTaskFolderName(const Geo_string& name);

// The project file of task `name` in the download folder:
// <folder>/<name>/<name>.xml.
Geo_string TaskProjectFile(const Geo_string& downloadFolder, const Geo_string& name);
// Whether that file is there, as a storage card finds a name.
bool HasTaskProjectFile(const Geo_string& downloadFolder, const Geo_string& name);

struct SortedTasks {
  std::vector<TaskRow> offered;     // state 24, in the list's order
  std::vector<TaskRow> downloaded;  // other states but 21 and 27, with the project file here
};

// The task list sorted as the chooser shows it: state 24 is offered, 21 and
// 27 are never listed, any other state is listed as downloaded when the
// task's project file is in `downloadFolder`.
SortedTasks SortTaskList(const std::vector<Comm_UpTaskAck>& tasks,
                         const Geo_string& downloadFolder);
