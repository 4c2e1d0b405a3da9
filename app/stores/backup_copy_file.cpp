// Format of a backup's copy (BackupCopyPath): a SQLite database with the
// tables of the backup it is the copy of, laid out as upload/backup_db.cpp
// says, and two of its own:
//
//   COPY_OF_BACKUP: one row. backup (the backup's path, UTF-8), identity
//     (the copy's own, drawn at random when the copy is made, never 0),
//     whole (1: made of the whole backup; 0: begun empty, the backup not to
//     be read, or made of what could be read of a damaged copy),
//     backupidentity (the identity of the backup it was made from; 0 or
//     missing: not known). A copy without the table was made before copies
//     said it: a whole one.
//   COPY_EDITS: the copy's record of edits, laid out by
//     upload/backup_edits.cpp (copies of the rounds before kept instead
//     COPY_GONE and COPY_INHERITED, read there too).
//
// A backup carries, beside its tables:
//
//   BACKUP_IDENTITY: identity, one row, drawn when the backup is first
//     written, and kept for its life: the successor of a damaged backup
//     takes it over (read of the damaged file, or, when the damage took it,
//     as the copies made of it name it). A copy joins only the backup it
//     was made of: not a backup made anew at the same path.
//   BACKUP_TAKEN_COPIES: identity. The copies it took, each in the
//     transaction that took its rows: a copy that could not be deleted
//     afterwards is never taken again. Backups of the round before kept
//     the last one as their user_version, read as taken too.
//
// A copy taken that could not be deleted is also named, by its identity,
// in the program folder's "BackupCopiesTaken" (one decimal a line), or,
// when that cannot be written, in the data root's, so that a later backup
// at its path, which never saw it, does not count its rows as waiting.

#include "stores/backup_copy_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <system_error>

#include "geo_number_text.h"
#include "geo_open_regular.h"
#include "geo_path.h"
#include "geo_replace_file.h"
#include "geo_utf8.h"
#include "settings/global_data.h"
#include "settings/project_files.h"
#include "settings/task_type.h"
#include "stores/cpp_sqlite3_exception.h"

const char* const kBackupIdentityTable = "BACKUP_IDENTITY";
const char* const kBackupTakenCopiesTable = "BACKUP_TAKEN_COPIES";

namespace {

constexpr const char* kRecordTable = "COPY_OF_BACKUP";

// FNV-1a over the path's UTF-8 bytes: the same number in every build, so
// that a copy is found again after an update of the program.
std::uint64_t PathNumber(const std::string& path) {
  std::uint64_t number = 14695981039346656037ULL;
  for (const unsigned char byte : path) {
    number ^= byte;
    number *= 1099511628211ULL;
  }
  return number;
}

// 1 to 2^63-1: never 0, which stands for "not known".
std::int64_t DrawIdentity() {
  std::random_device random;
  std::uniform_int_distribution<std::int64_t> draw(1, INT64_MAX);
  return draw(random);
}

bool HoldsTable(CppSQLite3DB& db, const char* schema, const char* table) {
  return db.execQuery(std::string("select count(*) from ") + schema +
                          ".sqlite_master where type='table' and name=?",
                      {table})
             .getIntField(0) != 0;
}

int CountRows(CppSQLite3DB& db, const char* table, const char* condition) {
  if (!db.tableExists(table)) return 0;
  return db.execQuery(std::string("select count(*) from ") + table + condition).getIntField(0);
}

// Every kind's tables once: kinds share tables.
template <class Visit>
void ForEachRecordTable(Visit visit) {
  std::set<std::string> seen;
  for (const TaskTypeRow& kind : kTaskTypes) {
    const TaskBackupTables& tables = kind.backup;
    if (tables.records && seen.insert(tables.records).second) visit(tables.records, "");
    if (tables.arrivals && seen.insert(tables.arrivals).second)
      visit(tables.arrivals, " where bsendok is null or bsendok <> 1");
  }
}

// The lists of copies taken that could not be deleted: the program
// folder's, then the data root's.
std::vector<Geo_string> TakenCopiesKeptPaths() {
  std::vector<Geo_string> paths = {Geo_JoinPath(Geo_GetProgramFolder(), L"BackupCopiesTaken")};
  Geo_string root;
  int type = 0;
  CGlobalData::GetInstance()->GetDataRoot(root, type);
  if (!root.empty()) paths.push_back(Geo_JoinPath(root, L"BackupCopiesTaken"));
  return paths;
}

std::set<std::int64_t> ReadTakenCopiesKept(const Geo_string& path) {
  std::set<std::int64_t> identities;
  std::string text;
  // Only a regular file is a list: a pipe would hold the reader for ever.
  if (!Geo_ReadRegularFile(Geo_PathToNative(path), text)) return identities;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (const std::int64_t identity = Geo_TextToLong(line); identity != 0)
      identities.insert(identity);
  return identities;
}

std::set<std::int64_t> ReadTakenCopiesKept() {
  std::set<std::int64_t> identities;
  for (const Geo_string& path : TakenCopiesKeptPaths()) identities.merge(ReadTakenCopiesKept(path));
  return identities;
}

bool WriteTakenCopiesKept(const Geo_string& path, const std::set<std::int64_t>& identities) {
  std::string text;
  for (const std::int64_t identity : identities) text += Geo_IntText(identity) + "\n";
  return Geo_ReplaceFile(Geo_PathToNative(path), {text}, 0644);
}

bool IsFolder(const Geo_string& path) {
  struct stat status {};
  return stat(Geo_PathToNative(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

Geo_string BackupCopiesFolder() { return Geo_JoinPath(Geo_GetProgramFolder(), L"BackupCopies"); }

Geo_string BackupCopyPath(const Geo_string& backupPath) {
  Geo_string folder, name;
  if (!Geo_SplitPath(backupPath, folder, name)) name = backupPath;
  char number[17];
  std::snprintf(number, sizeof number, "%016llx",
                static_cast<unsigned long long>(PathNumber(Geo_ToUTF8(backupPath))));
  // Named as the backup of a project "<project>-<number>" would be.
  return Geo_JoinPath(BackupCopiesFolder(),
                      ProjectFileName(ProjectFile::kBackup,
                                      Geo_RemoveExtension(name) + L"-" + Geo_FromUTF8(number)));
}

std::vector<Geo_string> BackupCopyFiles() {
  namespace fs = std::filesystem;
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

std::vector<Geo_string> CopiesOfBackup(const Geo_string& backupPath, std::int64_t identity) {
  const Geo_string own = BackupCopyPath(backupPath);
  std::vector<Geo_string> copies;
  for (const Geo_string& copy : BackupCopyFiles()) {
    try {
      const std::optional<BackupCopyRecord> record =
          copy == own ? std::nullopt : ReadBackupCopyRecord(copy);
      if (copy == own || (record && CopyIsOf(*record, backupPath, identity)))
        copies.push_back(copy);
    } catch (const CppSQLite3Exception&) {
      // One that cannot say whose it is is told of at the start.
    }
  }
  return copies;
}

std::int64_t ReadBackupIdentity(CppSQLite3DB& backup, const char* schema) {
  if (!HoldsTable(backup, schema, kBackupIdentityTable)) return 0;
  CppSQLite3Query query = backup.execQuery(std::string("select identity from ") + schema + "." +
                                           kBackupIdentityTable + " limit 1");
  return query.eof() ? 0 : query.getInt64Field(0);
}

std::int64_t GiveBackupIdentity(CppSQLite3DB& backup) {
  const std::int64_t carried = ReadBackupIdentity(backup);
  if (carried != 0) return carried;
  const std::int64_t identity = DrawIdentity();
  SetBackupIdentity(backup, identity);
  return identity;
}

void SetBackupIdentity(CppSQLite3DB& backup, std::int64_t identity) {
  backup.execDML(std::string("create table if not exists ") + kBackupIdentityTable +
                 "(identity INTEGER)");
  backup.execDML(std::string("delete from ") + kBackupIdentityTable);
  backup.execDML(std::string("insert into ") + kBackupIdentityTable + " values(?)", {identity});
}

void MarkBackupCopy(CppSQLite3DB& copy, BackupCopyRecord record) {
  if (record.identity == 0) record.identity = DrawIdentity();
  // A copy made of the whole backup holds the backup's own tables of what
  // it is: they are the backup's, not the copy's.
  for (const char* backupOnly : {kBackupIdentityTable, kBackupTakenCopiesTable})
    copy.execDML(std::string("drop table if exists ") + backupOnly);
  copy.execDML("pragma user_version=0");
  copy.execDML(std::string("drop table if exists ") + kRecordTable);
  copy.execDML(std::string("create table ") + kRecordTable +
               "(backup TEXT,identity INTEGER,whole INTEGER,backupidentity INTEGER)");
  copy.execDML(std::string("insert into ") + kRecordTable + " values(?,?,?,?)",
               {Geo_ToUTF8(record.backupPath), record.identity, std::int64_t{record.whole ? 1 : 0},
                record.backupIdentity});
}

std::optional<BackupCopyRecord> ReadBackupCopyRecord(CppSQLite3DB& db, const char* schema) {
  if (!HoldsTable(db, schema, kRecordTable)) return std::nullopt;
  const std::string table = std::string(schema) + "." + kRecordTable;
  // Copies of the round before do not say their backup's identity.
  CppSQLite3Query columns = db.execQuery("select * from " + table + " limit 0");
  const bool saysBackup = columns.numFields() > 3;
  CppSQLite3Query query = db.execQuery(std::string("select backup,identity,whole") +
                                       (saysBackup ? ",backupidentity" : ",0") + " from " + table);
  if (query.eof()) return std::nullopt;
  return BackupCopyRecord{Geo_FromUTF8(query.getStringField(0)), query.getInt64Field(1),
                          query.getInt64Field(3), query.getIntField(2) != 0};
}

std::optional<BackupCopyRecord> ReadBackupCopyRecord(const Geo_string& path) {
  CppSQLite3DB db;
  db.open(path, SQLITE_OPEN_READONLY);
  return ReadBackupCopyRecord(db);
}

bool CopyIsOf(const BackupCopyRecord& record, const Geo_string& backupPath,
              std::int64_t backupIdentity) {
  if (record.backupIdentity != 0 && backupIdentity != 0)
    return record.backupIdentity == backupIdentity;
  return record.backupPath == backupPath || Geo_IsSameFile(record.backupPath, backupPath);
}

bool CopyWasTaken(CppSQLite3DB* backup, std::int64_t identity) {
  // A copy's identity is never 0: one that reads 0 (damaged, or made by
  // hand) cannot be told taken, and its rows are sent again rather than
  // deleted unread.
  if (identity == 0) return false;
  if (ReadTakenCopiesKept().count(identity)) return true;
  if (!backup) return false;
  if (backup->execQuery("pragma main.user_version").getInt64Field(0) == identity) return true;
  return backup->tableExists(kBackupTakenCopiesTable) &&
         !backup
              ->execQuery(
                  std::string("select 1 from ") + kBackupTakenCopiesTable + " where identity=?",
                  {identity})
              .eof();
}

void RememberTakenCopy(CppSQLite3DB& backup, std::int64_t identity) {
  backup.execDML(std::string("create table if not exists ") + kBackupTakenCopiesTable +
                 "(identity INTEGER)");
  backup.execDML(std::string("insert into ") + kBackupTakenCopiesTable + " values(?)", {identity});
}

void RememberTakenCopyKept(std::int64_t identity) {
  // The first list that takes it: a program folder that cannot be written
  // keeps the list it had, and the data root, where the backup that took
  // the copy was just written, remembers it instead.
  for (const Geo_string& path : TakenCopiesKeptPaths()) {
    std::set<std::int64_t> identities = ReadTakenCopiesKept(path);
    if (!identities.insert(identity).second || WriteTakenCopiesKept(path, identities)) return;
  }
}

void ForgetTakenCopyKept(std::int64_t identity) {
  for (const Geo_string& path : TakenCopiesKeptPaths()) {
    std::set<std::int64_t> identities = ReadTakenCopiesKept(path);
    if (identities.erase(identity)) WriteTakenCopiesKept(path, identities);
  }
}

std::optional<UnsentBackupRows> ReadUnsentBackupRows(const Geo_string& path) {
  // Only a regular file is a backup: a pipe or a device would hold the
  // reader for ever.
  if (!Geo_IsRegularFile(path)) return UnsentBackupRows{};
  try {
    CppSQLite3DB db;
    db.open(path, SQLITE_OPEN_READONLY);
    UnsentBackupRows rows;
    // Every record row waits for the server; an arrival report until the
    // server confirmed it; every edit note is an edit the program died
    // in, queued at the next opening.
    ForEachRecordTable([&](const char* table, const char* condition) {
      rows.records += CountRows(db, table, condition);
    });
    std::set<std::string> counted;
    for (const TaskTypeRow& kind : kTaskTypes)
      if (kind.backup.editNotes && counted.insert(kind.backup.editNotes).second)
        rows.editNotes += CountRows(db, kind.backup.editNotes, "");
    return rows;
  } catch (const CppSQLite3Exception&) {
    return std::nullopt;
  }
}

int ReadableUnsentRecords(const Geo_string& path) {
  if (!Geo_IsRegularFile(path)) return 0;
  int records = 0;
  try {
    CppSQLite3DB db;
    db.open(path, SQLITE_OPEN_READONLY);
    ForEachRecordTable([&](const char* table, const char* condition) {
      try {
        if (!db.tableExists(table)) return;
        for (CppSQLite3Query query =
                 db.execQuery(std::string("select 1 from ") + table + condition);
             !query.eof(); query.nextRow())
          ++records;
      } catch (const CppSQLite3Exception&) {
        // The rows up to the damage are counted.
      }
    });
  } catch (const CppSQLite3Exception&) {
  }
  return records;
}

CopyJudgement JudgeBackupCopy(const Geo_string& copyPath) {
  CopyJudgement judgement;
  if (!Geo_IsRegularFile(copyPath)) return judgement;
  try {
    judgement.record = ReadBackupCopyRecord(copyPath);
  } catch (const CppSQLite3Exception&) {
    return judgement;
  }
  // A copy that does not say its backup is found by its name when its
  // project opens.
  judgement.standing = CopyStanding::kWaits;
  if (!judgement.record) return judgement;
  const BackupCopyRecord& record = *judgement.record;
  try {
    if (CopyWasTaken(nullptr, record.identity)) {
      judgement.standing = CopyStanding::kTaken;
      return judgement;
    }
  } catch (const CppSQLite3Exception&) {
  }
  Geo_string projectFolder, backupName;
  if (!Geo_SplitPath(record.backupPath, projectFolder, backupName) || !IsFolder(projectFolder)) {
    judgement.standing = CopyStanding::kProjectGone;
    return judgement;
  }
  if (!Geo_IsRegularFile(record.backupPath)) {
    // Made of a backup that was there: it was deleted, or its project made
    // anew. A copy of a backup it could not tell is its project's still.
    if (record.backupIdentity != 0) judgement.standing = CopyStanding::kOfAnotherBackup;
    return judgement;
  }
  try {
    CppSQLite3DB backup;
    backup.open(record.backupPath, SQLITE_OPEN_READONLY);
    if (CopyWasTaken(&backup, record.identity))
      judgement.standing = CopyStanding::kTaken;
    else if (!CopyIsOf(record, record.backupPath, ReadBackupIdentity(backup)))
      judgement.standing = CopyStanding::kOfAnotherBackup;
  } catch (const CppSQLite3Exception&) {
    // The backup cannot be read now (damaged, or a commit to roll back):
    // its project's opening judges the copy.
  }
  return judgement;
}

bool BackupCopyWaits(const Geo_string& backupPath) {
  std::int64_t identity = 0;
  try {
    if (Geo_IsRegularFile(backupPath)) {
      CppSQLite3DB backup;
      backup.open(backupPath, SQLITE_OPEN_READONLY);
      identity = ReadBackupIdentity(backup);
    }
  } catch (const CppSQLite3Exception&) {
    // Copies are found by its path alone.
  }
  for (const Geo_string& copyPath : CopiesOfBackup(backupPath, identity)) {
    const CopyJudgement judgement = JudgeBackupCopy(copyPath);
    switch (judgement.standing) {
      case CopyStanding::kUnreadable:
        return true;  // what it holds cannot be told; it waits
      case CopyStanding::kTaken:
      case CopyStanding::kOfAnotherBackup:
        // Another backup's rows are told of at the start, set aside; they
        // keep no project.
        continue;
      case CopyStanding::kProjectGone:
      case CopyStanding::kWaits:
        break;
    }
    if (judgement.record && !CopyIsOf(*judgement.record, backupPath, identity)) continue;
    const std::optional<UnsentBackupRows> rows = ReadUnsentBackupRows(copyPath);
    if (!rows || rows->records + rows->editNotes > 0) return true;
  }
  return false;
}
