#include "upload/backup_copy.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>

#include "geo_message_box.h"
#include "geo_path.h"
#include "geo_replace_file.h"
#include "settings/project_files.h"
#include "stores/backup_copy_file.h"
#include "stores/cpp_sqlite3_exception.h"
#include "upload/backup_damage.h"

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

bool MakeBackupCopy(CBackupDb* backup, const Geo_string& backupPath, std::int64_t knownIdentity,
                    const Geo_string& copyPath) {
  return WriteCopy(copyPath, [&](const Geo_string& part) {
    BackupCopyRecord record{backupPath, 0, knownIdentity, false};
    if (backup) {
      try {
        if (const std::int64_t identity = backup->Identity()) record.backupIdentity = identity;
        backup->CopyInto(part);
        record.whole = true;
      } catch (const CppSQLite3Exception&) {
        // A failing card may not give its rows back: the copy begins empty.
        std::error_code error;
        fs::remove(Geo_PathToNative(part), error);
      }
    }
    CppSQLite3DB copy;
    copy.open(part, kCopyOpenFlags);
    MarkBackupCopy(copy, record);
  });
}

std::optional<TakenRows> RescueBackupCopy(const Geo_string& damaged, const Geo_string& backupPath,
                                          const Geo_string& copyPath, TaskType taskType) {
  // Its identities keep a copy taken before from being taken again, and
  // out of another backup.
  BackupCopyRecord record{backupPath, 0, 0, false};
  try {
    if (const std::optional<BackupCopyRecord> said = ReadBackupCopyRecord(damaged)) {
      record.identity = said->identity;
      record.backupIdentity = said->backupIdentity;
    }
  } catch (const CppSQLite3Exception&) {
    // Not to be read: a copy of this backup, as far as can be told.
  }
  TakenRows taken;
  const bool written = WriteCopy(copyPath, [&](const Geo_string& part) {
    {
      CppSQLite3DB copy;
      copy.open(part, kCopyOpenFlags);
      // Not whole: what it inherited is read of the damaged copy.
      MarkBackupCopy(copy, record);
    }
    taken = CBackupDb(part, taskType).TakeReadableRows(damaged);
  });
  if (!written) return std::nullopt;
  return taken;
}

void SetCopyOfAnotherBackupAside(const Geo_string& copyPath, const BackupCopyRecord& record) {
  const int records = ReadableUnsentRecords(copyPath);
  Geo_string aside = SetBackupAside(copyPath, kSetAsideSuffix);
  if (aside.empty()) aside = copyPath;  // told again at the next start
  if (records == 0) return;
  Geo_string projectFolder, backupName, projectsFolder, project;
  Geo_SplitPath(record.backupPath, projectFolder, backupName);
  Geo_SplitPath(projectFolder, projectsFolder, project);
  Geo_string text;
  text.format(kCopyOfAnotherBackup, project.c_str(), projectFolder.c_str(), records, aside.c_str());
  Geo_MessageBox(text.c_str(), nullptr, MB_OK);
}

void DeleteTakenCopy(const Geo_string& copyPath, std::int64_t identity) {
  if (Geo_DeleteFile(copyPath)) {
    if (identity != 0) ForgetTakenCopyKept(identity);
  } else if (identity != 0) {
    RememberTakenCopyKept(identity);
  }
}

std::vector<Geo_string> BackupCopyFiles() {
  const Geo_string suffix = ProjectFileName(ProjectFile::kBackup, L"");
  std::vector<Geo_string> copies;
  std::error_code error;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(Geo_PathToNative(BackupCopiesFolder()), error)) {
    // Copies set aside, damaged or half written bear other names.
    const Geo_string path = Geo_PathFromNative(entry.path().string());
    if (Geo_PathFromNative(entry.path().extension().string()) == suffix &&
        !entry.is_symlink(error) && Geo_IsRegularFile(path))
      copies.push_back(path);
  }
  return copies;
}

void LookAfterBackupCopies() {
  for (const Geo_string& copyPath : BackupCopyFiles()) {
    const CopyJudgement judgement = JudgeBackupCopy(copyPath);
    if (!judgement.record) continue;
    const BackupCopyRecord& record = *judgement.record;
    switch (judgement.standing) {
      case CopyStanding::kTaken:
        DeleteTakenCopy(copyPath, record.identity);
        break;
      case CopyStanding::kOfAnotherBackup:
        SetCopyOfAnotherBackupAside(copyPath, record);
        break;
      case CopyStanding::kProjectGone: {
        // Counted as far as it can be read: a damaged copy waits as well.
        const int records = ReadableUnsentRecords(copyPath);
        Geo_string projectFolder, backupName, projectsFolder, project;
        if (records == 0 || !Geo_SplitPath(record.backupPath, projectFolder, backupName) ||
            !Geo_SplitPath(projectFolder, projectsFolder, project))
          break;
        Geo_string text;
        text.format(kCopyLeftBehind, project.c_str(), projectFolder.c_str(), records,
                    copyPath.c_str());
        Geo_MessageBox(text.c_str(), nullptr, MB_OK);
        break;
      }
      case CopyStanding::kUnreadable:
      case CopyStanding::kWaits:
        break;
    }
  }
}
