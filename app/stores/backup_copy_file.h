#pragma once
// While a project's backup database refuses writes, the upload queue keeps
// its rows in a copy in the program folder (upload/backup_copy.h). What a
// backup and its copy hold is read here, below the folders that make and
// take copies (upload) and that ask whether a project still holds rows
// before its folder goes (tasks): the copy's name, what it says of itself,
// and the rows either holds that the server has not confirmed.

#include <cstdint>
#include <optional>
#include <string>

#include "geo_string.h"
#include "stores/cpp_sqlite3_db.h"

// Where the copy of the backup at `backupPath` is kept: the program
// folder's "BackupCopies", under the project's name and a number drawn
// from the backup's whole path, so that projects of one name on the card
// and in memory keep copies of their own.
Geo_string BackupCopyPath(const Geo_string& backupPath);
Geo_string BackupCopiesFolder();

// What a copy says of itself.
struct BackupCopyRecord {
  Geo_string backupPath;      // the backup it is the copy of
  std::int64_t identity = 0;  // drawn when it was made; never 0
  // It began as the whole backup, so its tables take the place of the
  // backup's; else it began empty (the backup could not be read) or holds
  // what could be read of a damaged copy, and its rows join the backup's.
  bool whole = false;
};

// Makes `copy` the copy of the backup at `backupPath`, with an identity of
// its own. Throws CppSQLite3Exception.
void MarkBackupCopy(CppSQLite3DB& copy, const Geo_string& backupPath, bool whole);
// What the database attached as `schema` ("main" for the connection's own)
// says of itself as a copy; none for a backup, and for a copy made before
// copies said it. Throws CppSQLite3Exception.
std::optional<BackupCopyRecord> ReadBackupCopyRecord(CppSQLite3DB& db, const char* schema = "main");
// The same of the file at `path`, opened for reading only. Throws.
std::optional<BackupCopyRecord> ReadBackupCopyRecord(const Geo_string& path);

// Whether the backup took the copy of `identity` already; and, in the
// transaction that takes its rows, that it took it. Throws.
bool TookBackupCopy(CppSQLite3DB& backup, std::int64_t identity);
void RememberTakenCopy(CppSQLite3DB& backup, std::int64_t identity);

// In a copy, within the write that makes it so: the rows of `dataId`
// (UTF-8) went (confirmed, or taken out by the user), or its arrival
// report was confirmed; the edit notes of `layerName` ended. A copy that
// is not whole gives this to its backup, which may still hold those rows.
void NoteRowsGone(CppSQLite3DB& copy, const std::string& dataId);
void NoteEditNotesGone(CppSQLite3DB& copy, const std::string& layerName);
// Within the backup's transaction that takes the copy attached as
// `schema`: what went from the copy goes from the backup.
void TakeGoneRows(CppSQLite3DB& backup, const char* schema);
// The copy's table of what went, which a damaged copy's rescue reads as
// well.
extern const char* const kBackupCopyGoneTable;

// The rows a backup database or its copy holds for the server, of any kind
// of work (the backup tables of task_type.h's rows).
struct UnsentBackupRows {
  int records = 0;    // rows of records and arrival reports not confirmed
  int editNotes = 0;  // edits noted, which the next opening queues
};
// Nothing for a file that is not there; none when it cannot be read.
std::optional<UnsentBackupRows> ReadUnsentBackupRows(const Geo_string& path);

// Whether the backup at `backupPath` has a copy that holds rows it has not
// taken: a copy it did not take yet, with rows for the server, or that
// cannot be read.
bool BackupCopyWaits(const Geo_string& backupPath);
