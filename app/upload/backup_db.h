#pragma once
// The backup database of a project: every record waiting for the server's
// confirmation, one row each, so that records outlive the program. Every
// failure throws CppSQLite3Exception; the upload queue turns it into a
// false result.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geo_string.h"
#include "settings/task_type.h"
#include "stores/cpp_sqlite3_db.h"
#include "upload/backup_edits.h"
#include "upload/backup_rows.h"

// What the rows of a damaged backup or copy gave the database that
// follows it.
struct TakenRows {
  int records = 0;     // rows of records (not of edit notes or kept shapes)
  bool whole = false;  // every table of records, and of what they need, read to its end
  // A copy's record of edits read to its end: else rows its backup holds
  // may have been confirmed, and are sent again.
  bool editsRead = true;
  // Every row read went into this database: else its card refused them
  // (full, failing), and the damaged file still holds rows it did not.
  bool written = true;
};

class CBackupDb {
 public:
  // Opens the file, made when missing, and creates the tables that the
  // task type's row (task_type.h) names and it lacks; a table that cannot
  // be made is passed over, so a file that is no database opens all the
  // same (and fails every later statement, untouched). Throws when the
  // file cannot be opened at all.
  CBackupDb(const Geo_string& path, TaskType taskType);

  // Opened for reading only: the file or its card is read-only, and every
  // write fails.
  bool IsReadOnly() const { return m_db->isReadOnly(); }
  // The identity the backup carries (stores/backup_copy_file.h); 0 while
  // it carries none.
  std::int64_t Identity();
  // Gives the backup the identity of the backup it follows.
  void TakeIdentity(std::int64_t identity);
  // Whether the file opened is still the one at its path: not deleted,
  // nor replaced, under the program.
  bool IsAtItsPath() const;

  // Copies into the tables of this database the rows that can still be
  // read of the same tables of the damaged database at `path` (and, when
  // both are copies of a backup, its record of edits; of a damaged
  // backup, its identity and the copies it took), row by row, so that a
  // page that cannot be read loses only its own rows. A copy whose record
  // of edits was not read whole (or that kept none) then records the edits
  // its rows stand for.
  TakenRows TakeReadableRows(const Geo_string& path);
  // Writes the whole database as a new file at `path`, which must not
  // exist; a database that only reads can be copied.
  void CopyInto(const Geo_string& path);

  // One transaction: the edit is made on the rows (backup_edits.h says
  // what each does); a copy records it, after the edits it made before.
  void Make(const BackupEdit& edit);
  // One transaction: the backup takes its copies at `paths`
  // (upload/backup_copy.h): it makes their edits on its rows, those of
  // all the copies in the order they were made, and remembers each copy.
  // A copy it took before is passed over. Whether the copies are of this
  // backup is the caller's to know. Throws, taking none, when one cannot
  // be read or the backup cannot be written.
  void TakeCopies(const std::vector<Geo_string>& paths);
  // Whether the copy of `identity` was taken, by this backup or, as the
  // program folder remembers, by another at its path.
  bool TookCopyOf(std::int64_t identity);

  // The data ids of `table`, in the database's order.
  std::vector<Geo_string> DataIds(const char* table);
  // The arrival reports the server has not confirmed.
  std::vector<Geo_string> UnsentInPlaceIds();

  std::optional<GatherRow> ReadGather(const Geo_string& dataId);
  std::optional<GatherShape> ReadGatherShape(const Geo_string& dataId);
  bool HoldsGather(const Geo_string& layerName, std::uint32_t featureId);
  // Edits of collected features on their way into their layers, one at a
  // time: noted before the layer is written, ended by the record's store or
  // by the layer's refusal.
  std::vector<EditNote> EditNotes();
  // Edits of defects on their way into the defect database, noted and ended
  // as the edits of collected features are; the row is the record the edit
  // will queue, without its data id (for a new defect, with the highest
  // defect id its layer held before).
  std::vector<DefectRow> DefectEditNotes();

  // The rows of BACKUP_GATHER (linked by ledger row) or of a defect table
  // (by defect id), in the database's order.
  std::vector<UnsentRow> UnsentRows(const char* table);
  // The arrival reports the server has not confirmed, in the database's
  // order.
  std::vector<UnsentRow> UnsentInPlaceRows();
  std::optional<DefectRow> ReadDefect(const char* table, const Geo_string& dataId);

  // The report's layer and feature, while the server has not confirmed it.
  bool ReadUnsentInPlace(const Geo_string& dataId, Geo_string& layerName, std::uint32_t& featureId);
  bool HasInPlace(const Geo_string& layerName, std::uint32_t featureId);
  void InPlaceFeatureIds(const Geo_string& layerName, std::vector<std::uint32_t>& ids);

 private:
  // Each edit on the rows, within the caller's transaction.
  void Apply(const backup_edit::StoreGather& edit);
  void Apply(const backup_edit::NoteGatherEdit& edit);
  void Apply(const backup_edit::EndEditNotes& edit);
  void Apply(const backup_edit::StoreDefect& edit);
  void Apply(const backup_edit::NoteDefectEdit& edit);
  void Apply(const backup_edit::InsertInPlace& edit);
  void Apply(const backup_edit::MarkInPlaceSent& edit);
  void Apply(const backup_edit::DeleteRows& edit);
  void Apply(const BackupEdit& edit);
  // Whether the database holds the row an edit stores (its data id; for a
  // note, the same note), for BackupEdit::unlessHeld.
  bool Holds(const BackupEdit& edit);
  // A copy's edits as it recorded them, followed, when they could not all
  // be read, by those its rows stand for (EditsOfRows).
  std::vector<RecordedEdit> RecordedEdits();
  // The edits a copy's rows stand for: what went from a copy of the
  // rounds before, then each row it did not inherit, stored unless held.
  std::vector<BackupEdit> EditsOfRows();
  // A copy that records no edits yet (of the rounds before, or a damaged
  // copy's successor) records those its rows stand for; within the
  // caller's transaction.
  void RecordEditsOfRows();

  // The rows of every table of records.
  int RecordRows();
  bool HoldsTableWith(const char* attached, const char* table);
  bool HoldsTableIn(const char* attached, const char* table);
  // The copies the damaged database attached as "damaged" took are this
  // backup's taken copies too (TakeReadableRows).
  void TakeTakenCopies();
  void CreateMissing(const char* table);
  void InsertDefect(const char* table, const DefectRow& row);
  // The rows of a defect table that `condition` ("", or a where clause
  // with its values) picks, in the database's order.
  std::vector<DefectRow> ReadDefects(const char* table, const char* condition,
                                     const CppSQLite3Params& values);

  std::unique_ptr<CppSQLite3DB> m_db;
  std::string m_path;  // native
  TaskType m_taskType;
  // The file opened, by its device and inode.
  std::uint64_t m_device = 0;
  std::uint64_t m_inode = 0;
  const char* m_noteTable;  // the task type's edit notes; null: it notes none
  // The database is the copy of a backup: it records its edits, for the
  // backup (backup_edits.h).
  bool m_copy = false;
  std::int64_t m_lastEditOrder = 0;  // of a copy's record
};
