#pragma once
// The names of the files a project keeps and of the folders under the data
// root, written here and nowhere else; docs/files.md says what each holds.
//
// The data root is a folder of the program folder or of a storage card.
// It holds two projects folders, one per working mode (the downloaded
// tasks are the projects of the network mode), the tasks the server no
// longer lists, the base maps and the web tile cache. A project <name> is
// the folder <name> of a projects folder; the files of kProjectFiles in it
// are named after the project, the task schedule is not.
//
// A new project file is an enumerator, a row, and the code that writes it.

#include <cstddef>
#include <iterator>

#include "geo_path.h"
#include "geo_string.h"

enum class ProjectFile : int {
  kSettings,  // coordinate system, layers and their order (settings/project_setting.h)
  kTrack,     // the track recorder's positions
  kBackup,    // the upload queue's backup database (upload/backup_db.h)
  kLedgers,   // the ledger store (stores/ledger_db.h)
  kDefects,   // the defect store (defects/fault_store.h)
};

struct ProjectFileRow {
  ProjectFile file;
  const wchar_t* suffix;  // what follows the project's name
};

inline constexpr ProjectFileRow kProjectFiles[] = {
    {ProjectFile::kSettings, L".xml"},     {ProjectFile::kTrack, L".csv"},
    {ProjectFile::kBackup, L".bak"},       {ProjectFile::kLedgers, L"-Ledger.db"},
    {ProjectFile::kDefects, L"-Fault.db"},
};

namespace project_file_checks {

constexpr bool RowsStandInTheEnumeratorsOrder() {
  for (std::size_t i = 0; i < std::size(kProjectFiles); ++i)
    if (kProjectFiles[i].file != ProjectFile(i)) return false;
  return true;
}

}  // namespace project_file_checks

static_assert(project_file_checks::RowsStandInTheEnumeratorsOrder(),
              "the rows follow the enumerators, one each");

// The schedule an inspection, repair or meter-reading task brings in its
// project folder.
inline constexpr const wchar_t* kTaskScheduleFile = L"TaskRecord.csv";

// The data root's own name, and its folders.
inline constexpr const wchar_t* kDataRootFolder = L"VMapData";
inline constexpr const wchar_t* kBasicProjectsFolder = L"Project";
inline constexpr const wchar_t* kTaskProjectsFolder = L"NetProject";
inline constexpr const wchar_t* kCompletedTasksFolder = L"ProjectNetCompleted";
inline constexpr const wchar_t* kBaseMapsFolder = L"Map";
inline constexpr const wchar_t* kWebTileCacheFolder = L"GMap";

// <project><suffix>: the file's name inside the project's folder.
inline Geo_string ProjectFileName(ProjectFile file, const Geo_string& project) {
  return project + kProjectFiles[static_cast<int>(file)].suffix;
}

// <projects folder>/<project>/<project><suffix>
inline Geo_string ProjectFilePath(ProjectFile file, const Geo_string& projectsFolder,
                                  const Geo_string& project) {
  return Geo_JoinPath(Geo_JoinPath(projectsFolder, project), ProjectFileName(file, project));
}

// The data root a folder holds: the program folder's, or a storage card's.
inline Geo_string DataRootIn(const Geo_string& folder) {
  return Geo_JoinPath(folder, kDataRootFolder);
}

// Where the web tile layer keeps its tiles, with the closing separator the
// layer wants.
inline Geo_string WebTileCacheFolder(const Geo_string& dataRoot) {
  return Geo_JoinPath(dataRoot, kWebTileCacheFolder) + L"/";
}
