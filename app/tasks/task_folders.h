#pragma once
// The task folders under the data root: the download folder "NetProject",
// where a downloaded task N lives in N/N.xml with its layers, and the
// completed folder "ProjectNetCompleted", where the tasks the server no
// longer lists go, with the same inner layout. Without a data root there
// are neither (empty paths), and nothing is listed or moved.

#include <vector>

#include "geo_string.h"
#include "tasks/task_list.h"

Geo_string TaskDownloadFolder(const Geo_string& dataRoot);
Geo_string TaskCompletedFolder(const Geo_string& dataRoot);

// The tasks on the device as the chooser lists them without the server: a
// row for every ".xml" file below the download folder (but in the hidden
// folders of unpacks, task_unpack.h) whose name without the extension is a
// plain path component, typed by the task type the file holds.
std::vector<TaskRow> LocalTaskRows(const Geo_string& dataRoot);

// The server's task list as the chooser shows it on this device: the lists
// of SortTaskList, but a task whose folder holds records the server has
// not confirmed (HoldsUnsentBackup) is a downloaded task whatever the list
// says of it, also when the list no longer names it (closed at the
// office): the upload sends only the open project's records, so the task
// must open from the chooser for them to go out. Its download, refused
// while they wait, is not offered; once they are sent, the next list
// offers it again or the tidy moves its folder. A task folder that is a
// link to a folder elsewhere is one as well. Such a task that the list does not name as downloaded
// follows those it does, typed by its project file.
SortedTasks SortTasksOnDevice(const std::vector<Comm_UpTaskAck>& tasks, const Geo_string& dataRoot);

// Makes both folders when missing, then moves to the completed folder every
// task folder of the download folder whose name (a project file's name
// without ".xml", found anywhere below but in unpacks) is none of
// `listedNames`, nor the open project's, nor a name that is no plain path
// component. A folder whose backup database, or its copy, holds rows the
// server has not confirmed stays (HoldsUnsentBackup; the upload reads only
// the download folder); so does every file the completed folder already
// holds under the same path, and then its copy in the task folder.
// A task folder goes in one rename when the completed folder has none of
// its name; else its files go one by one, the project file N.xml last, so
// that a kill leaves the task found by its project file until the rest has
// moved. A folder without its project file whose name stands in the
// completed folder is the rest of a move a kill interrupted: it follows.
// Where both folders lie on one file system the files move by renames, so
// a layer's journal left by a crash stays valid; elsewhere the layers are
// repaired before their copies are made (layer_journals.h).
void TidyTaskFolders(const Geo_string& dataRoot, const std::vector<Geo_string>& listedNames,
                     const Geo_string& openProject);
