// Format of a backup's copy (BackupCopyPath): a SQLite database with the
// tables of the backup it is the copy of, laid out as upload/backup_db.cpp
// says, and two of its own:
//
//   COPY_OF_BACKUP: one row. backup (the backup's path, UTF-8), identity
//     (drawn at random when the copy is made, 1 to 2^31-1), whole (1: made
//     of the whole backup, so its tables take the place of the backup's;
//     0: begun empty, the backup not to be read, or made of what could be
//     read of a damaged copy, so its rows join the backup's by data id). A
//     copy without it was made before copies said it: a whole one.
//   COPY_GONE: dataid, layername, one of them null. The rows of that data
//     id went from the record tables, or its arrival report was confirmed;
//     or the edit notes of that layer ended. Written in the write that
//     makes it so, and given to the backup when a copy that is not whole
//     joins it, since the backup may still hold those rows.
//
// The backup keeps, as its user_version (0 until then), the identity of the
// last copy it took, set in the transaction that takes the copy's rows: a
// copy that could not be deleted afterwards is never taken again.

#include "stores/backup_copy_file.h"

#include <cstdio>
#include <random>
#include <set>

#include "geo_number_text.h"
#include "geo_path.h"
#include "geo_utf8.h"
#include "settings/project_files.h"
#include "settings/task_type.h"
#include "stores/cpp_sqlite3_exception.h"

const char* const kBackupCopyGoneTable = "COPY_GONE";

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

void MarkBackupCopy(CppSQLite3DB& copy, const Geo_string& backupPath, bool whole) {
  // A copy made of the whole backup holds the backup's user_version: the
  // identity of the copy it took last, which this one must not have.
  const std::int64_t tookLast = copy.execQuery("pragma user_version").getIntField(0);
  std::random_device random;
  std::uniform_int_distribution<std::int64_t> draw(1, 0x7FFFFFFF);
  std::int64_t identity = draw(random);
  while (identity == tookLast) identity = draw(random);
  copy.execDML(std::string("create table if not exists ") + kRecordTable +
               "(backup TEXT,identity INTEGER,whole INTEGER)");
  copy.execDML(std::string("create table if not exists ") + kBackupCopyGoneTable +
               "(dataid TEXT,layername TEXT)");
  copy.execDML(std::string("delete from ") + kRecordTable);
  copy.execDML(std::string("insert into ") + kRecordTable + " values(?,?,?)",
               {Geo_ToUTF8(backupPath), identity, std::int64_t{whole ? 1 : 0}});
}

std::optional<BackupCopyRecord> ReadBackupCopyRecord(CppSQLite3DB& db, const char* schema) {
  if (!HoldsTable(db, schema, kRecordTable)) return std::nullopt;
  CppSQLite3Query query =
      db.execQuery(std::string("select backup,identity,whole from ") + schema + "." + kRecordTable);
  if (query.eof()) return std::nullopt;
  return BackupCopyRecord{Geo_FromUTF8(query.getStringField(0)), query.getIntField(1),
                          query.getIntField(2) != 0};
}

std::optional<BackupCopyRecord> ReadBackupCopyRecord(const Geo_string& path) {
  CppSQLite3DB db;
  db.open(path, SQLITE_OPEN_READONLY);
  return ReadBackupCopyRecord(db);
}

bool TookBackupCopy(CppSQLite3DB& backup, std::int64_t identity) {
  return backup.execQuery("pragma main.user_version").getIntField(0) == identity;
}

void RememberTakenCopy(CppSQLite3DB& backup, std::int64_t identity) {
  // A number of our own making: a pragma takes no parameters.
  backup.execDML("pragma main.user_version=" + Geo_IntText(identity));
}

void NoteRowsGone(CppSQLite3DB& copy, const std::string& dataId) {
  copy.execDML(std::string("insert into ") + kBackupCopyGoneTable + "(dataid) values(?)", {dataId});
}

void NoteEditNotesGone(CppSQLite3DB& copy, const std::string& layerName) {
  copy.execDML(std::string("insert into ") + kBackupCopyGoneTable + "(layername) values(?)",
               {layerName});
}

void TakeGoneRows(CppSQLite3DB& backup, const char* schema) {
  if (!HoldsTable(backup, schema, kBackupCopyGoneTable)) return;
  const std::string gone = std::string(schema) + "." + kBackupCopyGoneTable;
  std::set<std::string> done;  // kinds share tables
  const auto apply = [&](const char* table, const std::string& change, const char* column) {
    if (done.insert(table).second && backup.tableExists(table))
      backup.execDML(change + " where " + column + " in (select " + column + " from " + gone + ")");
  };
  for (const TaskTypeRow& kind : kTaskTypes) {
    const TaskBackupTables& tables = kind.backup;
    for (const char* table : {tables.records, tables.shapes})
      if (table) apply(table, std::string("delete from main.") + table, "dataid");
    if (tables.arrivals)
      apply(tables.arrivals, std::string("update main.") + tables.arrivals + " set bsendok=1",
            "dataid");
    if (tables.editNotes)
      apply(tables.editNotes, std::string("delete from main.") + tables.editNotes, "layername");
  }
}

std::optional<UnsentBackupRows> ReadUnsentBackupRows(const Geo_string& path) {
  if (!Geo_FileExists(path)) return UnsentBackupRows{};
  try {
    CppSQLite3DB db;
    db.open(path, SQLITE_OPEN_READONLY);
    UnsentBackupRows rows;
    // Kinds share tables: each is counted once.
    std::set<std::string> counted;
    const auto count = [&](const char* table, const char* condition, int& into) {
      if (table && counted.insert(table).second) into += CountRows(db, table, condition);
    };
    for (const TaskTypeRow& kind : kTaskTypes) {
      // Every record row waits for the server; an arrival report until the
      // server confirmed it; every edit note is an edit the program died
      // in, queued at the next opening.
      count(kind.backup.records, "", rows.records);
      count(kind.backup.arrivals, " where bsendok is null or bsendok <> 1", rows.records);
      count(kind.backup.editNotes, "", rows.editNotes);
    }
    return rows;
  } catch (const CppSQLite3Exception&) {
    return std::nullopt;
  }
}

bool BackupCopyWaits(const Geo_string& backupPath) {
  const Geo_string copyPath = BackupCopyPath(backupPath);
  if (!Geo_FileExists(copyPath)) return false;
  std::optional<BackupCopyRecord> record;
  try {
    record = ReadBackupCopyRecord(copyPath);
  } catch (const CppSQLite3Exception&) {
    return true;  // what it holds cannot be told; it waits
  }
  if (record && Geo_FileExists(backupPath)) {
    try {
      CppSQLite3DB backup;
      backup.open(backupPath, SQLITE_OPEN_READONLY);
      if (TookBackupCopy(backup, record->identity)) return false;
    } catch (const CppSQLite3Exception&) {
      // Not known to be taken.
    }
  }
  const std::optional<UnsentBackupRows> rows = ReadUnsentBackupRows(copyPath);
  return !rows || rows->records + rows->editNotes > 0;
}
