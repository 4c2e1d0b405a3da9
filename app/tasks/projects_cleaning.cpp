#include "tasks/projects_cleaning.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "geo_path.h"
#include "settings/project_files.h"
#include "settings/task_type.h"
#include "stores/cpp_sqlite3_db.h"
#include "stores/cpp_sqlite3_exception.h"
#include "tasks/task_unpack.h"
#include "workspace/folder_tree.h"

namespace fs = std::filesystem;

namespace {

bool HasRow(CppSQLite3DB& db, const std::string& table, const std::string& condition) {
  if (!db.tableExists(table)) return false;
  return !db.execQuery("select 1 from " + table + condition + " limit 1").eof();
}

}  // namespace

bool HoldsUnsentBackup(const Geo_string& projectsFolder, const Geo_string& name) {
  const Geo_string path = ProjectFilePath(ProjectFile::kBackup, projectsFolder, name);
  if (!Geo_FileExists(path)) return false;
  try {
    CppSQLite3DB db;
    db.open(path, SQLITE_OPEN_READONLY);
    // Of any kind of work: every record row waits for the server, every
    // edit note is an edit the program died in, queued at the next
    // opening; an arrival report waits until the server confirmed it.
    for (const TaskTypeRow& kind : kTaskTypes) {
      for (const char* table : {kind.backup.records, kind.backup.editNotes})
        if (table && HasRow(db, table, "")) return true;
      if (kind.backup.arrivals &&
          HasRow(db, kind.backup.arrivals, " where bsendok is null or bsendok <> 1"))
        return true;
    }
    return false;
  } catch (const CppSQLite3Exception&) {
    // What it holds cannot be told; keeping it loses nothing.
    return true;
  }
}

void CleanProjectsFolder(const Geo_string& projectsFolder,
                         const std::vector<Geo_string>& keptProjects) {
  // Listed first: the folder is not changed under the listing.
  std::vector<std::pair<Geo_string, bool>> entries;  // name, a folder (not a link to one)
  std::error_code error;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(Geo_PathToNative(projectsFolder), error))
    entries.emplace_back(Geo_PathFromNative(entry.path().filename().string()),
                         !entry.is_symlink(error) && entry.is_directory(error));
  for (const auto& [name, isFolder] : entries) {
    const Geo_string path = Geo_JoinPath(projectsFolder, name);
    if (!isFolder) {
      Geo_DeleteFile(path);
    } else if (std::find(keptProjects.begin(), keptProjects.end(), name) == keptProjects.end() &&
               !IsUnpackFolderName(name) && !HoldsUnsentBackup(projectsFolder, name)) {
      DeleteFolderFiles(path);
    }
  }
}
