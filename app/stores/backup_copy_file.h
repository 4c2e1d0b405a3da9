#pragma once
// While a project's backup database refuses writes, the upload queue keeps
// its rows in a copy in the program folder (upload/backup_copy.h). What a
// backup and its copy hold is read here, below the folders that make and
// take copies (upload) and that ask whether a project still holds rows
// before its folder goes (tasks): the copy's name, what a backup and its
// copy say of themselves, and the rows either holds that the server has
// not confirmed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geo_string.h"
#include "stores/cpp_sqlite3_db.h"

// Where the copy of the backup at `backupPath` is kept: the program
// folder's "BackupCopies", under the project's name and a number drawn
// from the backup's whole path, so that projects of one name on the card
// and in memory keep copies of their own.
Geo_string BackupCopyPath(const Geo_string& backupPath);
Geo_string BackupCopiesFolder();

// The identity a backup carries, drawn when it is first written; 0 while
// it carries none (a backup written before backups carried one, that could
// not be written since). Throws CppSQLite3Exception.
std::int64_t ReadBackupIdentity(CppSQLite3DB& backup, const char* schema = "main");
// Gives the backup an identity when it carries none; its identity.
// Throws.
std::int64_t GiveBackupIdentity(CppSQLite3DB& backup);
// Gives the backup that identity: the successor of a damaged backup keeps
// its predecessor's. Throws.
void SetBackupIdentity(CppSQLite3DB& backup, std::int64_t identity);

// What a copy says of itself.
struct BackupCopyRecord {
  Geo_string backupPath;      // the backup it is the copy of
  std::int64_t identity = 0;  // the copy's own, drawn when it was made; never 0
  // The identity of the backup it was made from; 0 when it was not known
  // (the backup could not be read, or the copy was made before copies
  // said it).
  std::int64_t backupIdentity = 0;
  // It began as the whole backup: its tables hold the backup's rows as
  // well as its own. Else it began empty (the backup could not be read) or
  // holds what could be read of a damaged copy.
  bool whole = false;
};

// Makes `copy` the copy that `record` describes (an identity drawn when it
// has none). Throws.
void MarkBackupCopy(CppSQLite3DB& copy, BackupCopyRecord record);
// What the database attached as `schema` ("main" for the connection's own)
// says of itself as a copy; none for a backup, and for a copy made before
// copies said it. Throws CppSQLite3Exception.
std::optional<BackupCopyRecord> ReadBackupCopyRecord(CppSQLite3DB& db, const char* schema = "main");
// The same of the file at `path`, opened for reading only. Throws.
std::optional<BackupCopyRecord> ReadBackupCopyRecord(const Geo_string& path);

// Whether the copy `record` describes is of the backup at `backupPath`
// that carries `backupIdentity`: made of that file, by its identity when
// both know it (whatever path the backup was reached by), else by its
// path or by the file it names, so that rows whose backup cannot be told
// are sent again rather than lost.
bool CopyIsOf(const BackupCopyRecord& record, const Geo_string& backupPath,
              std::int64_t backupIdentity);

// Whether the copy of `identity` was taken: by `backup` (when given), or
// by any backup, as the program folder (or, when that could not be
// written, the data root) remembers of copies that could not be deleted
// once taken. A copy whose identity cannot be read (0) is none of these.
// Throws.
bool CopyWasTaken(CppSQLite3DB* backup, std::int64_t identity);
// In the transaction that takes the copy's rows: the backup took it.
// Throws.
void RememberTakenCopy(CppSQLite3DB& backup, std::int64_t identity);
// A copy taken that could not be deleted: the program folder remembers it,
// or, when its list cannot be written, the data root, which the backup
// that took it shares; so no later backup at its path takes it, nor calls
// its rows waiting. A copy deleted at last is forgotten.
void RememberTakenCopyKept(std::int64_t identity);
void ForgetTakenCopyKept(std::int64_t identity);

// The backup's tables of its identity and of the copies it took, which a
// damaged backup's rescue reads as well.
extern const char* const kBackupIdentityTable;
extern const char* const kBackupTakenCopiesTable;

// The copies in the program folder: regular files named as copies are.
std::vector<Geo_string> BackupCopyFiles();
// Those of the backup at `backupPath`, which carries `identity` (0: not
// known): the copy at its own copy path (whatever it says, its opening
// judges it) and every copy that says it is of this backup (CopyIsOf),
// made under another path of the same file. Copies taken are among them.
std::vector<Geo_string> CopiesOfBackup(const Geo_string& backupPath, std::int64_t identity);

// Where the successor of a damaged backup or copy is made, beside it
// ("<file>.rescue"), before it takes the damaged file's name
// (upload/backup_damage.h): one that a kill left there holds its rows.
inline constexpr const char* kRescueSuffix = ".rescue";

// The rows a backup database or its copy holds for the server, of any kind
// of work (the backup tables of task_type.h's rows).
struct UnsentBackupRows {
  int records = 0;    // rows of records and arrival reports not confirmed
  int editNotes = 0;  // edits noted, which the next opening queues
};
// Nothing where no regular file is (a pipe or a folder is no backup and no
// copy); none when it cannot be read.
std::optional<UnsentBackupRows> ReadUnsentBackupRows(const Geo_string& path);
// The records that can be read of a file that may be damaged: each table's
// rows up to the first that cannot be read.
int ReadableUnsentRecords(const Geo_string& path);

// Where a copy in the program folder stands.
enum class CopyStanding {
  kUnreadable,       // what it says of itself cannot be read
  kTaken,            // a backup took it: nothing waits in it
  kOfAnotherBackup,  // its backup is gone or is another file now: never taken
  kProjectGone,      // its project is not where its backup was: it waits for it
  kWaits,            // for its backup to take it at the project's next opening
};
struct CopyJudgement {
  CopyStanding standing = CopyStanding::kUnreadable;
  std::optional<BackupCopyRecord> record;  // none for a copy that does not say it
};
// Judges the copy at `copyPath` by what it says and by its backup as it is
// now (read, never written).
CopyJudgement JudgeBackupCopy(const Geo_string& copyPath);

// Whether the backup at `backupPath` has a copy that holds rows it has not
// taken (CopiesOfBackup): not taken yet, with rows for the server, or one
// that cannot be read.
bool BackupCopyWaits(const Geo_string& backupPath);
