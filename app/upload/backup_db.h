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
#include "itf_geometry.h"
#include "settings/task_type.h"
#include "stores/cpp_sqlite3_db.h"

// A row of BACKUP_GATHER.
struct GatherRow {
  Geo_string dataId;
  Geo_string layerName;
  std::uint32_t featureId = 0;
  std::uint32_t ledgerId = 0;
  std::int16_t operation = 0;
  std::uint32_t time = 0;
  Geo_string pictureNames;  // joined by ","
};

// What a deleted feature was, kept beside its row: the feature itself is
// gone by the time the record is sent again.
struct GatherShape {
  korvath_map::Gis_EnvelopeRect envelope{};
  std::vector<std::uint8_t> geometry;  // WKB
  std::string attributes;              // GBK, without its terminating zero
};

// A collected feature's edit noted before it reaches its layer: the row
// its record will have (for an addition, whose id the layer gives, the
// highest id the layer held before) and, for a deletion, the feature as it
// was.
struct EditNote {
  GatherRow row;
  std::optional<GatherShape> shape;
};

// A row of BACKUP_INSPECT or BACKUP_REPAIR.
struct DefectRow {
  Geo_string dataId;
  Geo_string layerName;
  std::uint32_t featureId = 0;
  std::uint32_t defectId = 0;
  std::int16_t operation = 0;
  Geo_string faultInfo;
  Geo_string pictureNames;
  std::uint32_t senderId = 0;
  Geo_string inspector;
};

// The operation of a defect edit's note that stands for a repair's
// confirmation: its record is an addition (operation 0) under the repaired
// defect's own id, which the note of a new defect would not tell apart.
constexpr std::int16_t kRepairNoteOperation = 3;

// A row as the unsent-data list shows it: the stored texts.
struct UnsentRow {
  Geo_string dataId;
  Geo_string layerName;
  Geo_string featureId;
  Geo_string linkId;  // ledger row or defect id; empty for arrival reports
  Geo_string operation;
};

// What the rows of a damaged backup gave the backup that follows it.
struct TakenRows {
  int records = 0;     // rows of records (not of edit notes or kept shapes)
  bool whole = false;  // every table of records, and of what they need, read to its end
  // A copy's record of the rows that went read to its end: else rows its
  // backup holds may have been confirmed, and are sent again.
  bool goneRead = true;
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
  // Whether the file opened is still the one at its path: not deleted,
  // nor replaced, under the program.
  bool IsAtItsPath() const;

  // Copies into the tables of this database the rows that can still be
  // read of the same tables of the damaged database at `path` (and, when
  // both are copies of a backup, what went from it and what it inherited;
  // of a damaged backup, its identity and the copies it took), row by row,
  // so that a page that cannot be read loses only its own rows.
  TakenRows TakeReadableRows(const Geo_string& path);
  // Writes the whole database as a new file at `path`, which must not
  // exist; a database that only reads can be copied.
  void CopyInto(const Geo_string& path);
  // One transaction: the backup takes the rows of its copy at `path`
  // (upload/backup_copy.h), and remembers it. The rows the copy wrote join
  // the backup's, each in the place of the rows of its data id and of
  // those it replaced in the copy, and what went from the copy goes from
  // the backup; rows the copy holds as the backup held them when it was
  // made stay as the backup holds them now. A copy it took before changes
  // nothing. Whether the copy is of this backup is the caller's to know.
  void TakeCopy(const Geo_string& path);
  // Whether the copy of `identity` was taken, by this backup or, as the
  // program folder remembers, by another at its path.
  bool TookCopyOf(std::int64_t identity);

  // The data ids of `table`, in the database's order.
  std::vector<Geo_string> DataIds(const char* table);
  // The arrival reports the server has not confirmed.
  std::vector<Geo_string> UnsentInPlaceIds();

  // One transaction: the feature's earlier modify and delete rows (for a
  // deletion, its addition's too) and the rows of the same data id (and what was kept of them) go,
  // then the row goes in, with `shape` kept beside it when given; the edit notes of its layer end
  // with it.
  void StoreGather(const GatherRow& row, const GatherShape* shape);
  std::optional<GatherRow> ReadGather(const Geo_string& dataId);
  std::optional<GatherShape> ReadGatherShape(const Geo_string& dataId);
  bool HoldsGather(const Geo_string& layerName, std::uint32_t featureId);

  // Edits of collected features on their way into their layers, one at a
  // time: noted before the layer is written, ended by the record's store or
  // by the layer's refusal.
  void NoteEdit(const GatherRow& row, const GatherShape* shape);
  std::vector<EditNote> EditNotes();
  // The notes of the task type: of collected features, or of defects.
  void EndEditNotes(const Geo_string& layerName);
  // Edits of defects on their way into the defect database, noted and ended
  // as the edits of collected features are; the row is the record the edit
  // will queue, without its data id (for a new defect, with the highest
  // defect id its layer held before).
  void NoteDefectEdit(const DefectRow& row);
  std::vector<DefectRow> DefectEditNotes();

  // The rows of BACKUP_GATHER (linked by ledger row) or of a defect table
  // (by defect id), in the database's order.
  std::vector<UnsentRow> UnsentRows(const char* table);
  // The arrival reports the server has not confirmed, in the database's
  // order.
  std::vector<UnsentRow> UnsentInPlaceRows();

  // One transaction: the row takes the place of the rows of its data id,
  // so a record edited again is kept once, as edited last; a change gives
  // its text and photo to the defect's addition row too; the edit notes of
  // its layer end with it.
  void StoreDefect(const char* table, const DefectRow& row);
  std::optional<DefectRow> ReadDefect(const char* table, const Geo_string& dataId);

  void InsertInPlace(const Geo_string& dataId, const Geo_string& layerName,
                     std::uint32_t featureId);
  // The report's layer and feature, while the server has not confirmed it.
  bool ReadUnsentInPlace(const Geo_string& dataId, Geo_string& layerName, std::uint32_t& featureId);
  void MarkInPlaceSent(const Geo_string& dataId);
  bool HasInPlace(const Geo_string& layerName, std::uint32_t featureId);
  void InPlaceFeatureIds(const Geo_string& layerName, std::vector<std::uint32_t>& ids);

  // The rows of `table` with that id, and what was kept beside them.
  void DeleteRows(const char* table, const Geo_string& dataId);

 private:
  // Whether this database and the one attached under that name both hold
  // the table; whether the attached one does.
  bool HoldsTableWith(const char* attached, const char* table);
  bool HoldsTableIn(const char* attached, const char* table);
  // `use` with the database at `path` attached as "copy", detached after.
  template <class Use>
  auto WithCopyAttached(const Geo_string& path, Use use);
  // The rows of the copy attached as "copy" join this backup's
  // (TakeCopy).
  void JoinRowsOfCopy();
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
  // The file opened, by its device and inode.
  std::uint64_t m_device = 0;
  std::uint64_t m_inode = 0;
  const char* m_noteTable;  // the task type's edit notes; null: it notes none
  // The database is the copy of a backup: it notes what goes from it, for
  // the backup (stores/backup_copy_file.h).
  bool m_copy = false;
};
