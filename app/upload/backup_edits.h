#pragma once
// The crew's edits as the upload queue makes them on a backup database:
// each write is one edit (of namespace backup_edit), named for what it
// does to the backup's rows. A
// backup's copy (backup_copy.h) keeps them, in the order made, as its
// record of edits; the backup takes the copy by making the same edits, in
// the same order, on its own rows (CBackupDb::TakeCopies). Each edit
// replaces there what it would have replaced had the backup taken it at
// once, so that the backup ends as a sound card would have left it, and an
// edit confirmed since takes with it what it replaced.

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "geo_string.h"
#include "settings/task_type.h"
#include "stores/cpp_sqlite3_db.h"
#include "upload/backup_rows.h"

namespace backup_edit {

// A collected feature's record: it takes the place of the rows of its data
// id and of the feature's earlier changes and deletions (a deletion: of
// all the feature's rows), with the feature as it was kept beside a
// deletion; it ends the edit notes of its layer.
struct StoreGather {
  GatherRow row;
  std::optional<GatherShape> shape = std::nullopt;
};
// An edit of a collected feature noted before its layer is written.
struct NoteGatherEdit {
  EditNote note;
};
// The edit notes of a layer end: the edit was stored, or refused.
struct EndEditNotes {
  Geo_string layerName;
};
// A defect's record, in the task type's table: it takes the place of the
// rows of its data id; a change gives its text and photos to the defect's
// addition while that waits; it ends the edit notes of its layer.
struct StoreDefect {
  const char* table;
  DefectRow row;
};
// An edit of a defect noted before the defect database is written.
struct NoteDefectEdit {
  DefectRow note;
};
// An arrival report; kept once the server confirmed it.
struct InsertInPlace {
  Geo_string dataId;
  Geo_string layerName;
  std::uint32_t featureId = 0;
};
struct MarkInPlaceSent {
  Geo_string dataId;
};
// The record of `dataId` went: confirmed, or taken out by the crew.
struct DeleteRows {
  const char* table;
  Geo_string dataId;
};

}  // namespace backup_edit

struct BackupEdit {
  std::variant<backup_edit::StoreGather, backup_edit::NoteGatherEdit, backup_edit::EndEditNotes,
               backup_edit::StoreDefect, backup_edit::NoteDefectEdit, backup_edit::InsertInPlace,
               backup_edit::MarkInPlaceSent, backup_edit::DeleteRows>
      change;
  // A row of a copy whose record of edits could not be read whole, or of
  // a copy of the rounds before, which kept none: it stands for the edit
  // that stored it, and is stored only where the backup does not hold
  // its data id (or, for a note, the same note) already.
  bool unlessHeld = false;
};

// The data id of the record an edit stores; empty for other edits.
Geo_string StoredDataId(const BackupEdit& edit);
// The record an edit stores, as the unsent-data list shows it.
std::optional<UnsentRow> StoredUnsentRow(const BackupEdit& edit);

// An edit as a copy recorded it.
struct RecordedEdit {
  // When it was made: it orders the edits of several copies of one
  // backup. Each copy counts on from its last edit, or from the clock
  // when that is ahead, so that a clock set back keeps the order of each.
  std::int64_t order;
  BackupEdit edit;
};

// A copy begins its record of edits (none yet), within the write that
// makes it a copy. Throws CppSQLite3Exception.
void BeginEditRecord(CppSQLite3DB& copy);
// Whether the copy keeps a record of edits: copies of the rounds before
// did not.
bool KeepsEditRecord(CppSQLite3DB& copy);
// Records the edit the copy made, within the write that made it; its
// order, after `lastOrder`. Throws.
std::int64_t WriteEditRecord(CppSQLite3DB& copy, const BackupEdit& edit, std::int64_t lastOrder);
// The order of the copy's last edit; 0 while it has none. Throws.
std::int64_t LastEditOrder(CppSQLite3DB& copy);
// The edits the copy recorded, in their order, up to the first that
// cannot be read (damaged, or of no edit this program makes); `whole`
// says whether that was the last. Throws when the copy cannot be read.
std::vector<RecordedEdit> ReadEditRecord(CppSQLite3DB& copy, bool& whole);

// A damaged copy's record of edits, and the legacy tables of copies of the
// rounds before (what went from them, what they inherited): the rescue of
// a damaged copy (CBackupDb::TakeReadableRows) reads them too.
extern const char* const kCopyEditsTable;
extern const char* const kCopyGoneTable;
extern const char* const kCopyInheritedTable;
