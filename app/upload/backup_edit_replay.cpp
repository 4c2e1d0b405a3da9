// A backup takes its copies by making their edits (backup_edits.h) on its
// own rows, in the order the crew made them: what each edit replaced the
// backup replaces too, and an edit confirmed since takes that with it, as
// on a card that never refused the backup a write.
//
// The backup takes no write of its own while a copy of it waits (the
// upload queue writes the copy instead), so that no edit of a copy is made
// over a newer one. Copies that kept no record of their edits (of the
// rounds before), or whose record cannot be read whole (damaged), give the
// edits their rows stand for: a row held already is not stored again, and
// one confirmed meanwhile may be sent again, never lost.

#include <algorithm>

#include "stores/backup_copy_file.h"
#include "stores/cpp_sqlite3_transaction.h"
#include "upload/backup_db.h"
#include "upload/backup_values.h"

void CBackupDb::TakeCopies(const std::vector<Geo_string>& paths) {
  std::vector<RecordedEdit> edits;
  std::vector<std::int64_t> taken;
  for (const Geo_string& path : paths) {
    CBackupDb copy(path, m_taskType);
    const std::optional<BackupCopyRecord> record = ReadBackupCopyRecord(*copy.m_db);
    // A copy made before copies said what they are cannot be told taken:
    // it joins, its rows sent again rather than lost.
    if (record && TookCopyOf(record->identity)) continue;
    std::vector<RecordedEdit> own = copy.RecordedEdits();
    edits.insert(edits.end(), std::make_move_iterator(own.begin()),
                 std::make_move_iterator(own.end()));
    if (record) taken.push_back(record->identity);
  }
  // The edits of all the copies in the order made; those of one copy, or
  // of one moment, in the order recorded.
  std::stable_sort(edits.begin(), edits.end(),
                   [](const RecordedEdit& a, const RecordedEdit& b) { return a.order < b.order; });
  CppSQLite3Transaction transaction(*m_db);
  for (const RecordedEdit& recorded : edits) Apply(recorded.edit);
  GiveBackupIdentity(*m_db);
  for (const std::int64_t identity : taken) RememberTakenCopy(*m_db, identity);
  transaction.commit();
}

std::vector<RecordedEdit> CBackupDb::RecordedEdits() {
  bool whole = false;
  std::vector<RecordedEdit> edits;
  if (KeepsEditRecord(*m_db)) edits = ReadEditRecord(*m_db, whole);
  if (whole) return edits;
  const std::int64_t order = edits.empty() ? 0 : edits.back().order;
  for (BackupEdit& edit : EditsOfRows()) edits.push_back({order, std::move(edit)});
  return edits;
}

std::vector<BackupEdit> CBackupDb::EditsOfRows() {
  const TaskTypeRow& kind = TaskTypeRowOf(m_taskType);
  const TaskBackupTables& tables = kind.backup;
  const bool features = kind.records == TaskRecords::Features;
  std::vector<BackupEdit> edits;
  const auto add = [&](auto change, bool unlessHeld) {
    edits.push_back({std::move(change), unlessHeld});
  };
  if (m_db->tableExists(kCopyGoneTable)) {
    for (CppSQLite3Query query = m_db->execQuery(std::string("select dataid,layername from ") +
                                                 kCopyGoneTable + " order by rowid");
         !query.eof(); query.nextRow()) {
      const Geo_string dataId = TextAt(query, 0);
      if (dataId.empty()) {
        add(backup_edit::EndEditNotes{TextAt(query, 1)}, false);
        continue;
      }
      if (tables.records) add(backup_edit::DeleteRows{tables.records, dataId}, false);
      if (tables.arrivals) add(backup_edit::MarkInPlaceSent{dataId}, false);
    }
  }
  // Rows a copy of the rounds before held as its backup held them are
  // not its own edits.
  const std::string own =
      m_db->tableExists(kCopyInheritedTable)
          ? std::string(" where dataid not in (select dataid from ") + kCopyInheritedTable + ")"
          : std::string();
  if (features) {
    for (CppSQLite3Query query = m_db->execQuery(
             std::string("select dataid,layername,geoid,ledgerid,distype,gpstime,picturenames "
                         "from ") +
             kBackupGatherTable + own + " order by rowid");
         !query.eof(); query.nextRow()) {
      GatherRow row{TextAt(query, 0),     TextAt(query, 1),   UnsignedAt(query, 2),
                    UnsignedAt(query, 3), SignedAt(query, 4), UnsignedAt(query, 5),
                    TextAt(query, 6)};
      std::optional<GatherShape> shape = ReadGatherShape(row.dataId);
      add(backup_edit::StoreGather{std::move(row), std::move(shape)}, true);
    }
  } else if (tables.records) {
    for (DefectRow& row : ReadDefects(tables.records, own.c_str(), {}))
      add(backup_edit::StoreDefect{tables.records, std::move(row)}, true);
  }
  if (tables.arrivals) {
    for (CppSQLite3Query query =
             m_db->execQuery(std::string("select dataid,layername,geoid,bsendok from ") +
                             tables.arrivals + own + " order by rowid");
         !query.eof(); query.nextRow()) {
      const Geo_string dataId = TextAt(query, 0);
      add(backup_edit::InsertInPlace{dataId, TextAt(query, 1), UnsignedAt(query, 2)}, true);
      if (query.getInt64Field(3) == 1) add(backup_edit::MarkInPlaceSent{dataId}, false);
    }
  }
  if (features && tables.editNotes)
    for (EditNote& note : EditNotes()) add(backup_edit::NoteGatherEdit{std::move(note)}, true);
  else if (tables.editNotes)
    for (DefectRow& note : DefectEditNotes())
      add(backup_edit::NoteDefectEdit{std::move(note)}, true);
  return edits;
}

void CBackupDb::RecordEditsOfRows() {
  const std::vector<BackupEdit> edits = EditsOfRows();
  BeginEditRecord(*m_db);
  for (const BackupEdit& edit : edits)
    m_lastEditOrder = WriteEditRecord(*m_db, edit, m_lastEditOrder);
  for (const char* table : {kCopyGoneTable, kCopyInheritedTable})
    m_db->execDML(std::string("drop table if exists ") + table);
}
