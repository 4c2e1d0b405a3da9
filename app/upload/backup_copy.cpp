#include "upload/backup_copy.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>

#include "geo_message_box.h"
#include "geo_path.h"
#include "geo_replace_file.h"
#include "stores/backup_copy_file.h"
#include "stores/cpp_sqlite3_exception.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCopyOpenFlags =
    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_PRIVATECACHE;

// `write` makes the copy's file at the path it is given (a part beside the
// copy), throwing when it cannot; the part then takes the copy's name.
bool WriteCopy(const Geo_string& copyPath, const std::function<void(const Geo_string&)>& write) {
  const std::string copy = Geo_PathToNative(copyPath);
  const std::string part = copy + ".part";
  std::error_code error;
  fs::create_directories(fs::path(copy).parent_path(), error);
  // A part a death left behind; the copy is written anew.
  fs::remove(part, error);
  try {
    write(Geo_PathFromNative(part));
  } catch (const CppSQLite3Exception&) {
    fs::remove(part, error);
    return false;
  }
  if (!Geo_SyncToDisk(part) || ::rename(part.c_str(), copy.c_str()) != 0) {
    fs::remove(part, error);
    return false;
  }
  return true;
}

}  // namespace

bool MakeBackupCopy(CBackupDb* backup, const Geo_string& backupPath, const Geo_string& copyPath) {
  return WriteCopy(copyPath, [&](const Geo_string& part) {
    bool whole = false;
    if (backup) {
      try {
        backup->CopyInto(part);
        whole = true;
      } catch (const CppSQLite3Exception&) {
        // A failing card may not give its rows back: the copy begins empty.
        std::error_code error;
        fs::remove(Geo_PathToNative(part), error);
      }
    }
    CppSQLite3DB copy;
    copy.open(part, kCopyOpenFlags);
    MarkBackupCopy(copy, backupPath, whole);
  });
}

std::optional<TakenRows> RescueBackupCopy(const Geo_string& damaged, const Geo_string& backupPath,
                                          const Geo_string& copyPath, TaskType taskType) {
  TakenRows taken;
  const bool written = WriteCopy(copyPath, [&](const Geo_string& part) {
    {
      CppSQLite3DB copy;
      copy.open(part, kCopyOpenFlags);
      // Not whole: rows it could not read must not leave the backup.
      MarkBackupCopy(copy, backupPath, false);
    }
    taken = CBackupDb(part, taskType).TakeReadableRows(damaged);
  });
  if (!written) return std::nullopt;
  return taken;
}

void TellCopiesLeftBehind() {
  std::error_code error;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(Geo_PathToNative(BackupCopiesFolder()), error)) {
    if (entry.path().extension() != ".bak" || !entry.is_regular_file(error)) continue;
    const Geo_string copyPath = Geo_PathFromNative(entry.path().string());
    std::optional<BackupCopyRecord> record;
    try {
      record = ReadBackupCopyRecord(copyPath);
    } catch (const CppSQLite3Exception&) {
    }
    // A copy that does not say its backup is found by its name when its
    // project opens.
    Geo_string projectFolder, backupName, projectsFolder, project;
    if (!record || !Geo_SplitPath(record->backupPath, projectFolder, backupName) ||
        fs::is_directory(Geo_PathToNative(projectFolder), error) ||
        !Geo_SplitPath(projectFolder, projectsFolder, project))
      continue;
    const std::optional<UnsentBackupRows> rows = ReadUnsentBackupRows(copyPath);
    if (!rows || rows->records == 0) continue;
    Geo_string text;
    text.format(kCopyLeftBehind, project.c_str(), projectFolder.c_str(), rows->records,
                copyPath.c_str());
    Geo_MessageBox(text.c_str(), nullptr, MB_OK);
  }
}
