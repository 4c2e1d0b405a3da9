#include "upload/backup_copy.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>

#include "geo_message_box.h"
#include "geo_path.h"
#include "geo_replace_file.h"
#include "settings/project_files.h"
#include "stores/cpp_sqlite3_exception.h"
#include "upload/backup_damage.h"
#include "upload/backup_edits.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCopyOpenFlags =
    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_PRIVATECACHE;

// `write` makes the copy's file at the path it is given (a part beside the
// copy), throwing when it cannot; the part then takes the copy's name.
bool WriteCopy(const Geo_string& copyPath, const std::function<void(const Geo_string&)>& write) {
  const std::string copy = Geo_PathToNative(copyPath);
  const Geo_string part = copyPath + L".part";
  std::error_code error;
  fs::create_directories(fs::path(copy).parent_path(), error);
  // A part a death left behind; the copy is written anew.
  DeleteDatabaseFile(part);
  try {
    write(part);
  } catch (const CppSQLite3Exception&) {
    DeleteDatabaseFile(part);
    return false;
  }
  const std::string native = Geo_PathToNative(part);
  if (!Geo_SyncToDisk(native) || ::rename(native.c_str(), copy.c_str()) != 0) {
    DeleteDatabaseFile(part);
    return false;
  }
  return true;
}

// The backup as it was last committed, into `part`: its file and the
// journal of a commit cut short, rolled back there. A connection that
// cannot roll the commit back on the backup's own card (read-only,
// failing) reads nothing of it, while the card still gives its bytes.
bool CopyCommittedBackup(const Geo_string& backupPath, const Geo_string& part) {
  std::error_code error;
  const fs::path file = Geo_PathToNative(backupPath), to = Geo_PathToNative(part);
  fs::path journal = file, journalTo = to;
  journal += "-journal";
  journalTo += "-journal";
  if (!Geo_IsRegularFile(backupPath) || !fs::copy_file(file, to, error) ||
      (fs::exists(journal, error) && !fs::copy_file(journal, journalTo, error)))
    return false;
  try {
    CppSQLite3DB copy;
    copy.open(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE);
    CppSQLite3Query check = copy.execQuery("pragma quick_check");
    return !check.eof() && std::string(check.getStringField(0)) == "ok";
  } catch (const CppSQLite3Exception&) {
    return false;
  }
}

// The project a copy is of, by what it says, else by its file's name
// ("<project>-<number>.bak").
Geo_string ProjectOfCopy(const Geo_string& copyPath,
                         const std::optional<BackupCopyRecord>& record) {
  Geo_string folder, name, projects, project;
  if (record && Geo_SplitPath(record->backupPath, folder, name) &&
      Geo_SplitPath(folder, projects, project))
    return project;
  Geo_SplitPath(copyPath, folder, name);
  name = Geo_RemoveExtension(name);
  const std::size_t dash = name.toWString().rfind(L'-');
  return dash == std::wstring::npos ? name : Geo_string(name.toWString().substr(0, dash).c_str());
}

// Whether the copy's project is under `projectsFolder` now, its backup the
// one the copy was made of: the data root reached under another path.
bool ProjectFoundUnder(const Geo_string& projectsFolder, const BackupCopyRecord& record,
                       const Geo_string& project) {
  const Geo_string backup = ProjectFilePath(ProjectFile::kBackup, projectsFolder, project);
  if (projectsFolder.empty() || !Geo_IsRegularFile(backup)) return false;
  try {
    CppSQLite3DB db;
    db.open(backup, SQLITE_OPEN_READONLY);
    return CopyIsOf(record, backup, ReadBackupIdentity(db));
  } catch (const CppSQLite3Exception&) {
    return false;
  }
}

// The rescues of copies a kill cut short between their two renames.
void FinishCopyRescues() {
  std::error_code error;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(Geo_PathToNative(BackupCopiesFolder()), error)) {
    fs::path copy = entry.path();
    if (copy.extension() != kRescueSuffix) continue;
    copy.replace_extension();
    FinishRescue(Geo_PathFromNative(copy.string()));
  }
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
        DeleteDatabaseFile(part);
        record.whole = CopyCommittedBackup(backupPath, part);
        // A failing card may not give its rows back: the copy begins empty.
        if (!record.whole) DeleteDatabaseFile(part);
      }
    }
    CppSQLite3DB copy;
    copy.open(part, kCopyOpenFlags);
    if (record.whole && record.backupIdentity == 0)
      record.backupIdentity = ReadBackupIdentity(copy);
    MarkBackupCopy(copy, record);
    BeginEditRecord(copy);
  });
}

TakenRows TakeRowsOfDamagedCopy(const Geo_string& damaged, const Geo_string& backupPath,
                                const Geo_string& successor, TaskType taskType) {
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
  {
    CppSQLite3DB copy;
    copy.open(successor, kCopyOpenFlags);
    MarkBackupCopy(copy, record);
  }
  return CBackupDb(successor, taskType).TakeReadableRows(damaged);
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
    Geo_DeleteFile(copyPath + L"-journal");
    if (identity != 0) ForgetTakenCopyKept(identity);
  } else if (identity != 0) {
    RememberTakenCopyKept(identity);
  }
}

void LookAfterBackupCopies(const Geo_string& projectsFolder) {
  FinishCopyRescues();
  for (const Geo_string& copyPath : BackupCopyFiles()) {
    // Judged once a commit a kill cut short is rolled back.
    const bool damaged = IsDamagedBackup(copyPath);
    const CopyJudgement judgement = JudgeBackupCopy(copyPath);
    const std::optional<BackupCopyRecord>& record = judgement.record;
    const Geo_string project = ProjectOfCopy(copyPath, record);
    Geo_string text;
    if (damaged) {
      // Wherever its project is: counted as far as it can be read.
      text.format(kDamagedCopyLeftBehind, copyPath.c_str(), project.c_str(),
                  ReadableUnsentRecords(copyPath));
      Geo_MessageBox(text.c_str(), nullptr, MB_OK);
      continue;
    }
    if (!record) continue;
    switch (judgement.standing) {
      case CopyStanding::kTaken:
        DeleteTakenCopy(copyPath, record->identity);
        break;
      case CopyStanding::kOfAnotherBackup:
        SetCopyOfAnotherBackupAside(copyPath, *record);
        break;
      case CopyStanding::kProjectGone: {
        const int records = ReadableUnsentRecords(copyPath);
        Geo_string projectFolder, backupName;
        if (records == 0 || ProjectFoundUnder(projectsFolder, *record, project) ||
            !Geo_SplitPath(record->backupPath, projectFolder, backupName))
          break;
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
