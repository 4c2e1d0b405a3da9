// Format of the backup database in the project folder (its name:
// ProjectFile::kBackup of settings/project_files.h).
//
// Every value is decimal or UTF-8 text; numbers are written by the record
// kind's rule (feature, ledger, defect and sender ids and times unsigned,
// operation codes signed). Tables, each made only while missing:
//
//   BACKUP_GATHER (collection work): dataid, layername, geoid (feature
//     id), ledgerid, distype (operation), gpstime (record time),
//     picturenames (photo file names joined by ",").
//   BACKUP_GATHER_DATA (beside it): dataid, the envelope's minx, maxy,
//     maxx, miny (REAL, exact), wkb (the geometry's WKB as upper-case
//     hex), attributes. Only deletions have a row here: their feature is
//     gone when they are sent again. Written and removed with their
//     BACKUP_GATHER row.
//   BACKUP_GATHER_EDIT (beside them): layername, geoid, ledgerid,
//     distype, gpstime, picturenames, then minx, maxy, maxx, miny, wkb,
//     attributes as in BACKUP_GATHER_DATA (deletions only, else null). An
//     edit of a collected feature noted before its layer is written and
//     removed in the transaction that stores its BACKUP_GATHER row, so a
//     note left at opening is an edit the program died in: the layer tells
//     whether it was made. For an addition geoid is the highest feature id
//     the layer held before it.
//   BACKUP_INSPECT (inspection work) and BACKUP_REPAIR (repair work):
//     dataid, layername, geoid, faultid (defect id), distype, faultinfo
//     (the defect text), picturenames, senderid (terminal id), inspecter.
//     A change of a defect rewrites the text and photo of its addition's
//     row as well, while that row stands.
//   BACKUP_FAULT_EDIT (beside either): the columns of BACKUP_INSPECT, the
//     dataid empty. An edit of a defect noted before the defect database
//     is written and removed in the transaction that stores its record, as
//     BACKUP_GATHER_EDIT is for collected features, so a note left at
//     opening is an edit the program died in: the defect database tells
//     whether it was made. For a new defect faultid is the highest defect
//     id the layer's table held before it; a repair's confirmation has
//     distype 3 (its record is an addition of the repaired defect).
//   BACKUP_INPLACE (inspection work): dataid, layername, geoid, bsendok
//     (0 until the server confirms the arrival report, then 1; the row
//     stays, so the defect list still finds the report).
//
// A backup's copy in the program folder holds these tables, what it says
// of itself, and its record of edits; the backup keeps its identity and the
// copies it took: stores/backup_copy_file.cpp and upload/backup_edits.cpp
// lay them out.
//
// The file is opened without a shared cache: the user-interface thread and
// the upload thread use it at once, and connections of one process sharing
// a cache meet each other's locks as an immediate SQLITE_LOCKED, where
// private connections wait out the busy timeout as separate processes do.

#include "upload/backup_db.h"

#include <sys/stat.h>

#include <cstring>

#include "geo_path.h"
#include "stores/backup_copy_file.h"
#include "stores/cpp_sqlite3_exception.h"
#include "stores/cpp_sqlite3_transaction.h"
#include "upload/backup_values.h"
#include "upload/upload_operation.h"

namespace {

constexpr const char* kGatherColumns =
    "(dataid TEXT,layername TEXT, geoid TEXT,ledgerid TEXT, distype TEXT, gpstime TEXT,"
    "picturenames TEXT)";
constexpr const char* kDefectColumns =
    "(dataid TEXT,layername TEXT, geoid TEXT,faultid TEXT, distype TEXT, faultinfo TEXT,"
    "picturenames TEXT,senderid TEXT,inspecter TEXT)";
constexpr const char* kInPlaceColumns = "(dataid TEXT,layername TEXT, geoid TEXT,bsendok INT)";
constexpr const char* kShapeColumns =
    "(dataid TEXT,minx REAL,maxy REAL,maxx REAL,miny REAL,wkb TEXT,attributes TEXT)";
constexpr const char* kEditColumns =
    "(layername TEXT,geoid TEXT,ledgerid TEXT,distype TEXT,gpstime TEXT,picturenames TEXT,"
    "minx REAL,maxy REAL,maxx REAL,miny REAL,wkb TEXT,attributes TEXT)";

struct BackupTable {
  const char* name;
  const char* columns;
  bool records;  // rows of records (not of edit notes or kept shapes)
  bool notes;    // edit notes, which no data id names
  // The column that links a record to its ledger row or its defect, as the
  // unsent-data list shows it; null where the rows link to nothing.
  const char* link;
  // The table that keeps, under a row's data id, what the row needs beside
  // it; those rows go with it. Null where nothing is kept beside.
  const char* keptBeside;
};

// Every table a backup may hold, of every kind of work.
constexpr BackupTable kEveryTable[] = {
    // name, columns, records, notes, link, kept beside
    {kBackupGatherTable, kGatherColumns, true, false, "ledgerid", kBackupShapeTable},
    {kBackupShapeTable, kShapeColumns, false, false, nullptr, nullptr},
    {kBackupGatherEditTable, kEditColumns, false, true, nullptr, nullptr},
    {kBackupInspectTable, kDefectColumns, true, false, "faultid", nullptr},
    {kBackupInPlaceTable, kInPlaceColumns, true, false, nullptr, nullptr},
    {kBackupRepairTable, kDefectColumns, true, false, "faultid", nullptr},
    {kBackupFaultEditTable, kDefectColumns, false, true, nullptr, nullptr},
};

// The row of the table of that name; a name no row has is a failing
// statement's.
const BackupTable& BackupTableNamed(const char* name) {
  for (const BackupTable& table : kEveryTable)
    if (std::strcmp(table.name, name) == 0) return table;
  throw CppSQLite3Exception(SQLITE_ERROR, std::string("no backup table ") + name);
}

bool FileIdentity(const std::string& path, std::uint64_t& device, std::uint64_t& inode) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  device = status.st_dev;
  inode = status.st_ino;
  return true;
}

}  // namespace

CBackupDb::CBackupDb(const Geo_string& path, TaskType taskType)
    : m_db(new CppSQLite3DB),
      m_path(Geo_PathToNative(path)),
      m_taskType(taskType),
      m_noteTable(TaskTypeRowOf(taskType).backup.editNotes) {
  m_db->open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_PRIVATECACHE);
  FileIdentity(m_path, m_device, m_inode);
  const TaskBackupTables& tables = TaskTypeRowOf(taskType).backup;
  for (const char* name : {tables.records, tables.shapes, tables.arrivals, tables.editNotes})
    if (name) CreateMissing(name);
  try {
    m_copy = ReadBackupCopyRecord(*m_db).has_value();
    if (m_copy) m_lastEditOrder = LastEditOrder(*m_db);
    // A backup carries its identity from its first write on, so that a
    // copy made of it knows it.
    if (!m_copy && tables.records && !m_db->isReadOnly()) GiveBackupIdentity(*m_db);
  } catch (const CppSQLite3Exception&) {
    // No database, or none to be written now: every statement fails, or
    // the identity is given at a later opening.
  }
}

std::int64_t CBackupDb::Identity() { return ReadBackupIdentity(*m_db); }

void CBackupDb::TakeIdentity(std::int64_t identity) { SetBackupIdentity(*m_db, identity); }

bool CBackupDb::IsAtItsPath() const {
  std::uint64_t device = 0, inode = 0;
  return FileIdentity(m_path, device, inode) && device == m_device && inode == m_inode;
}

void CBackupDb::TakeTakenCopies() {
  std::vector<std::int64_t> taken;
  try {
    // As backups of the round before kept the copy they took last.
    taken.push_back(m_db->execQuery("pragma damaged.user_version").getInt64Field(0));
    for (CppSQLite3Query query = m_db->execQuery(std::string("select identity from damaged.") +
                                                 kBackupTakenCopiesTable);
         !query.eof(); query.nextRow())
      taken.push_back(query.getInt64Field(0));
  } catch (const CppSQLite3Exception&) {
    // None kept (a backup of the round before), or those read up to the
    // damage.
  }
  try {
    CppSQLite3Transaction transaction(*m_db);
    for (const std::int64_t identity : taken)
      if (identity != 0) RememberTakenCopy(*m_db, identity);
    transaction.commit();
  } catch (const CppSQLite3Exception&) {
  }
}

TakenRows CBackupDb::TakeReadableRows(const Geo_string& path) {
  TakenRows taken;
  try {
    m_db->attach(path, "damaged");
  } catch (const CppSQLite3Exception&) {
    return taken;
  }
  taken.whole = true;
  enum class Holds { kRecords, kWhatRecordsNeed, kEdits, kNothingLost };
  std::vector<std::pair<const char*, Holds>> tables;
  // Edit notes are no records: a table of them that cannot be read, most
  // often one that held none, loses no record that was stored.
  for (const BackupTable& backup : kEveryTable)
    tables.emplace_back(backup.name, backup.records ? Holds::kRecords
                                     : backup.notes ? Holds::kNothingLost
                                                    : Holds::kWhatRecordsNeed);
  tables.emplace_back(kCopyEditsTable, Holds::kEdits);
  tables.emplace_back(kCopyGoneTable, Holds::kEdits);
  // Read as well as can be: rows that cannot be told inherited are the
  // copy's own, sent again rather than lost.
  tables.emplace_back(kCopyInheritedTable, Holds::kNothingLost);
  // Each table's rows in their order up to the first that cannot be read.
  // They are read before anything is written, and copied one by one by
  // their row ids: an error reading the damaged file ends the transaction
  // it happens in, and a range of rows would read the row after its last.
  bool shapesLost = false;
  for (const auto& [table, holds] : tables) {
    std::vector<std::int64_t> rows;
    bool read = true;
    try {
      if (!HoldsTableWith("damaged", table)) {
        if (!HoldsTableIn("damaged", table)) continue;
        if (holds == Holds::kRecords || holds == Holds::kWhatRecordsNeed) {
          CreateMissing(table);
          // A table of records this database could not make (its card
          // full) takes none of them.
          if (!m_db->tableExists(table)) taken.written = false;
        } else {
          // A copy's own tables, laid out as the damaged copy has them.
          m_db->execDML(std::string("create table main.") + table + " as select * from damaged." +
                        table + " where 0");
        }
        if (!m_db->tableExists(table)) continue;
      }
      for (CppSQLite3Query query = m_db->execQuery(std::string("select rowid from damaged.") +
                                                   table + " order by rowid");
           !query.eof(); query.nextRow())
        rows.push_back(query.getInt64Field(0));
    } catch (const CppSQLite3Exception&) {
      read = false;  // the rows read up to here are taken still
    }
    if (!rows.empty()) {
      try {
        CppSQLite3Transaction transaction(*m_db);
        for (const std::int64_t row : rows)
          m_db->execDML(std::string("insert into main.") + table + " select * from damaged." +
                            table + " where rowid=?",
                        {row});
        transaction.commit();
      } catch (const CppSQLite3Exception& error) {
        read = false;
        rows.clear();
        // Not the damaged file's rows but this file's card refused them.
        if (!error.isDamage()) taken.written = false;
      }
    }
    if (holds == Holds::kRecords) taken.records += static_cast<int>(rows.size());
    if (read) continue;
    // Rows of records, or what they need, that could not be read are lost;
    // edits of a copy that could not be read make the backup's rows
    // doubtful.
    if (holds == Holds::kRecords || holds == Holds::kWhatRecordsNeed) taken.whole = false;
    if (holds == Holds::kEdits) taken.editsRead = false;
    if (std::strcmp(table, kBackupShapeTable) == 0) shapesLost = true;
  }
  // A deletion goes again as its feature was, kept beside its row: one
  // whose feature could not be read can never go, and is lost with it.
  if (shapesLost) {
    try {
      taken.records -= m_db->execDML(std::string("delete from main.") + kBackupGatherTable +
                                         " where distype=? and dataid not in (select dataid "
                                         "from main." +
                                         kBackupShapeTable + ")",
                                     {BackupDecimal(kOperationDelete)});
    } catch (const CppSQLite3Exception&) {
    }
  }
  try {
    if (m_copy) {
      CppSQLite3Transaction transaction(*m_db);
      if (taken.editsRead && KeepsEditRecord(*m_db)) {
        // Every edit of the copy was read: made again, they give back the
        // rows its damaged pages lost, and none of its records is lost.
        bool read = false;
        for (const RecordedEdit& recorded : ReadEditRecord(*m_db, read)) Apply(recorded.edit);
        taken.whole = true;
        taken.records = RecordRows();
      } else {
        // The rows read stand for the edits that could not be.
        RecordEditsOfRows();
      }
      transaction.commit();
    }
  } catch (const CppSQLite3Exception&) {
    taken.written = false;
  }
  try {
    // Copies of the damaged backup join this one, which is its successor.
    if (const std::int64_t identity = ReadBackupIdentity(*m_db, "damaged");
        identity != 0 && !m_copy)
      SetBackupIdentity(*m_db, identity);
  } catch (const CppSQLite3Exception&) {
  }
  if (!m_copy) TakeTakenCopies();
  try {
    m_db->execDML("detach database damaged");
  } catch (const CppSQLite3Exception&) {
  }
  return taken;
}

int CBackupDb::RecordRows() {
  int rows = 0;
  for (const BackupTable& table : kEveryTable)
    if (table.records && m_db->tableExists(table.name))
      rows += m_db->execQuery(std::string("select count(*) from ") + table.name).getIntField(0);
  return rows;
}

void CBackupDb::CopyInto(const Geo_string& path) {
  m_db->execDML("vacuum into ?", {BackupText(path)});
}

void CBackupDb::Make(const BackupEdit& edit) {
  CppSQLite3Transaction transaction(*m_db);
  // A copy of the rounds before first records the edits its rows stand
  // for, as they are before this one.
  if (m_copy && !KeepsEditRecord(*m_db)) RecordEditsOfRows();
  Apply(edit);
  const std::int64_t order = m_copy ? WriteEditRecord(*m_db, edit, m_lastEditOrder) : 0;
  transaction.commit();
  if (m_copy) m_lastEditOrder = order;
}

bool CBackupDb::TookCopyOf(std::int64_t identity) { return CopyWasTaken(m_db.get(), identity); }

void CBackupDb::Apply(const BackupEdit& edit) {
  if (edit.unlessHeld && Holds(edit)) return;
  std::visit([this](const auto& change) { Apply(change); }, edit.change);
}

void CBackupDb::Apply(const backup_edit::StoreGather& edit) {
  const GatherRow& row = edit.row;
  const std::string layer = BackupText(row.layerName);
  const std::string featureId = BackupDecimal(row.featureId);
  const std::string dataId = BackupText(row.dataId);
  // A deletion takes the place of the feature's addition too: the feature
  // it would send is gone from its layer, so its row could never be sent
  // again nor confirmed.
  const std::string replaced =
      row.operation == kOperationDelete
          ? " where (layername=? and geoid=?) or dataid=?"
          : " where (layername=? and geoid=? and distype<>'0') or dataid=?";
  m_db->execDML(std::string("delete from ") + kBackupShapeTable +
                    " where dataid in (select dataid from " + kBackupGatherTable + replaced +
                    ") or dataid=?",
                {layer, featureId, dataId, dataId});
  m_db->execDML(std::string("delete from ") + kBackupGatherTable + replaced,
                {layer, featureId, dataId});
  m_db->execDML(
      std::string("insert into ") + kBackupGatherTable + " values(?,?,?,?,?,?,?)",
      {dataId, layer, featureId, BackupDecimal(row.ledgerId), BackupDecimal(row.operation),
       BackupDecimal(row.time), BackupText(row.pictureNames)});
  if (const std::optional<GatherShape>& shape = edit.shape) {
    m_db->execDML(
        std::string("insert into ") + kBackupShapeTable + " values(?,?,?,?,?,?,?)",
        {dataId, shape->envelope.left, shape->envelope.top, shape->envelope.right,
         shape->envelope.bottom, BackupHex(shape->geometry), Geo_GB2312ToUTF8(shape->attributes)});
  }
  Apply(backup_edit::EndEditNotes{row.layerName});
}

void CBackupDb::Apply(const backup_edit::NoteGatherEdit& edit) {
  // An edit is noted once, however often it is made again.
  if (Holds({edit})) return;
  const GatherRow& row = edit.note.row;
  CppSQLite3Params values = {BackupText(row.layerName),   BackupDecimal(row.featureId),
                             BackupDecimal(row.ledgerId), BackupDecimal(row.operation),
                             BackupDecimal(row.time),     BackupText(row.pictureNames)};
  std::string columns = "(layername,geoid,ledgerid,distype,gpstime,picturenames";
  std::string places = "values(?,?,?,?,?,?";
  if (const std::optional<GatherShape>& shape = edit.note.shape) {
    values.insert(values.end(), {shape->envelope.left, shape->envelope.top, shape->envelope.right,
                                 shape->envelope.bottom, BackupHex(shape->geometry),
                                 Geo_GB2312ToUTF8(shape->attributes)});
    columns += ",minx,maxy,maxx,miny,wkb,attributes";
    places += ",?,?,?,?,?,?";
  }
  m_db->execDML(
      std::string("insert into ") + kBackupGatherEditTable + columns + ") " + places + ")", values);
}

void CBackupDb::Apply(const backup_edit::EndEditNotes& edit) {
  if (!m_noteTable) return;  // a kind of work that notes no edits
  m_db->execDML(std::string("delete from ") + m_noteTable + " where layername=?",
                {BackupText(edit.layerName)});
}

void CBackupDb::Apply(const backup_edit::StoreDefect& edit) {
  const DefectRow& row = edit.row;
  m_db->execDML(std::string("delete from ") + edit.table + " where dataid=?",
                {BackupText(row.dataId)});
  InsertDefect(edit.table, row);
  // An addition the server has not confirmed is sent again as the defect
  // now is: sent as it was added, after the change, it would bring the
  // older text back.
  if (row.operation == kOperationModify)
    m_db->execDML(
        std::string("update ") + edit.table +
            " set faultinfo=?,picturenames=? where layername=? and faultid=? and "
            "distype=?",
        {BackupText(row.faultInfo), BackupText(row.pictureNames), BackupText(row.layerName),
         BackupDecimal(row.defectId), BackupDecimal(kOperationAdd)});
  Apply(backup_edit::EndEditNotes{row.layerName});
}

void CBackupDb::Apply(const backup_edit::NoteDefectEdit& edit) {
  if (!Holds({edit})) InsertDefect(kBackupFaultEditTable, edit.note);
}

void CBackupDb::Apply(const backup_edit::InsertInPlace& edit) {
  // One report of a feature, however often it is made again.
  m_db->execDML(std::string("delete from ") + kBackupInPlaceTable + " where dataid=?",
                {BackupText(edit.dataId)});
  m_db->execDML(
      std::string("insert into ") + kBackupInPlaceTable + " values(?,?,?,0)",
      {BackupText(edit.dataId), BackupText(edit.layerName), BackupDecimal(edit.featureId)});
}

void CBackupDb::Apply(const backup_edit::MarkInPlaceSent& edit) {
  m_db->execDML(std::string("update ") + kBackupInPlaceTable + " set bsendok=1 where dataid=?",
                {BackupText(edit.dataId)});
}

void CBackupDb::Apply(const backup_edit::DeleteRows& edit) {
  const std::string id = BackupText(edit.dataId);
  if (const char* kept = BackupTableNamed(edit.table).keptBeside)
    m_db->execDML(std::string("delete from ") + kept + " where dataid=?", {id});
  m_db->execDML(std::string("delete from ") + edit.table + " where dataid=?", {id});
}

bool CBackupDb::Holds(const BackupEdit& edit) {
  const auto any = [&](const std::string& table, const std::string& condition,
                       const CppSQLite3Params& values) {
    return !m_db->execQuery("select 1 from " + table + " where " + condition + " limit 1", values)
                .eof();
  };
  if (const auto* store = std::get_if<backup_edit::StoreGather>(&edit.change))
    return any(kBackupGatherTable, "dataid=?", {BackupText(store->row.dataId)});
  if (const auto* store = std::get_if<backup_edit::StoreDefect>(&edit.change))
    return any(store->table, "dataid=?", {BackupText(store->row.dataId)});
  if (const auto* store = std::get_if<backup_edit::InsertInPlace>(&edit.change))
    return any(kBackupInPlaceTable, "dataid=?", {BackupText(store->dataId)});
  if (const auto* noted = std::get_if<backup_edit::NoteGatherEdit>(&edit.change)) {
    const GatherRow& row = noted->note.row;
    return any(
        kBackupGatherEditTable,
        "layername=? and geoid=? and ledgerid=? and distype=? and gpstime=? and "
        "picturenames=?",
        {BackupText(row.layerName), BackupDecimal(row.featureId), BackupDecimal(row.ledgerId),
         BackupDecimal(row.operation), BackupDecimal(row.time), BackupText(row.pictureNames)});
  }
  if (const auto* noted = std::get_if<backup_edit::NoteDefectEdit>(&edit.change)) {
    const DefectRow& row = noted->note;
    return any(
        kBackupFaultEditTable,
        "layername=? and geoid=? and faultid=? and distype=? and faultinfo=?",
        {BackupText(row.layerName), BackupDecimal(row.featureId), BackupDecimal(row.defectId),
         BackupDecimal(row.operation), BackupText(row.faultInfo)});
  }
  return false;
}

bool CBackupDb::HoldsTableWith(const char* attached, const char* table) {
  return m_db->tableExists(table) && HoldsTableIn(attached, table);
}

bool CBackupDb::HoldsTableIn(const char* attached, const char* table) {
  return m_db->execQuery(std::string("select count(*) from ") + attached +
                             ".sqlite_master where type='table' and name=?",
                         {table})
             .getIntField(0) != 0;
}

void CBackupDb::CreateMissing(const char* table) {
  try {
    if (!m_db->tableExists(table))
      m_db->execDML(std::string("create table ") + table + BackupTableNamed(table).columns);
  } catch (const CppSQLite3Exception&) {
    // The stores that need the table fail on their own.
  }
}

std::vector<Geo_string> CBackupDb::DataIds(const char* table) {
  std::vector<Geo_string> ids;
  for (CppSQLite3Query query = m_db->execQuery(std::string("select dataid from ") + table);
       !query.eof(); query.nextRow())
    ids.push_back(TextAt(query, 0));
  return ids;
}

std::vector<Geo_string> CBackupDb::UnsentInPlaceIds() {
  std::vector<Geo_string> ids;
  for (CppSQLite3Query query = m_db->execQuery(std::string("select dataid from ") +
                                               kBackupInPlaceTable + " where bsendok<>1");
       !query.eof(); query.nextRow())
    ids.push_back(TextAt(query, 0));
  return ids;
}

bool CBackupDb::HoldsGather(const Geo_string& layerName, std::uint32_t featureId) {
  return !m_db->execQuery(std::string("select 1 from ") + kBackupGatherTable +
                              " where layername=? and geoid=? limit 1",
                          {BackupText(layerName), BackupDecimal(featureId)})
              .eof();
}

std::vector<EditNote> CBackupDb::EditNotes() {
  std::vector<EditNote> notes;
  for (CppSQLite3Query query = m_db->execQuery(
           std::string("select layername,geoid,ledgerid,distype,gpstime,picturenames,minx,maxy,"
                       "maxx,miny,wkb,attributes from ") +
           kBackupGatherEditTable);
       !query.eof(); query.nextRow()) {
    EditNote note{{{},
                   TextAt(query, 0),
                   UnsignedAt(query, 1),
                   UnsignedAt(query, 2),
                   SignedAt(query, 3),
                   UnsignedAt(query, 4),
                   TextAt(query, 5)},
                  std::nullopt};
    GatherShape shape;
    const std::string wkb = query.getStringField(10);
    if (!wkb.empty() && FromBackupHex(wkb, shape.geometry)) {
      shape.envelope = {query.getFloatField(6), query.getFloatField(7), query.getFloatField(8),
                        query.getFloatField(9)};
      shape.attributes = Geo_UTF8ToGB2312(query.getStringField(11));
      note.shape = std::move(shape);
    }
    notes.push_back(std::move(note));
  }
  return notes;
}

std::optional<GatherRow> CBackupDb::ReadGather(const Geo_string& dataId) {
  CppSQLite3Query query = m_db->execQuery(
      std::string("select dataid,layername,geoid,ledgerid,distype,gpstime,picturenames from ") +
          kBackupGatherTable + " where dataid=?",
      {BackupText(dataId)});
  if (query.eof()) return std::nullopt;
  return GatherRow{TextAt(query, 0),     TextAt(query, 1),   UnsignedAt(query, 2),
                   UnsignedAt(query, 3), SignedAt(query, 4), UnsignedAt(query, 5),
                   TextAt(query, 6)};
}

std::optional<GatherShape> CBackupDb::ReadGatherShape(const Geo_string& dataId) {
  CppSQLite3Query query =
      m_db->execQuery(std::string("select minx,maxy,maxx,miny,wkb,attributes from ") +
                          kBackupShapeTable + " where dataid=?",
                      {BackupText(dataId)});
  GatherShape shape;
  if (query.eof() || !FromBackupHex(query.getStringField(4), shape.geometry)) return std::nullopt;
  shape.envelope = {query.getFloatField(0), query.getFloatField(1), query.getFloatField(2),
                    query.getFloatField(3)};
  shape.attributes = Geo_UTF8ToGB2312(query.getStringField(5));
  return shape;
}

std::vector<UnsentRow> CBackupDb::UnsentRows(const char* table) {
  const char* link = BackupTableNamed(table).link;
  std::vector<UnsentRow> rows;
  for (CppSQLite3Query query = m_db->execQuery(std::string("select dataid,layername,geoid,") +
                                               (link ? link : "''") + ",distype from " + table);
       !query.eof(); query.nextRow())
    rows.push_back(
        {TextAt(query, 0), TextAt(query, 1), TextAt(query, 2), TextAt(query, 3), TextAt(query, 4)});
  return rows;
}

std::vector<UnsentRow> CBackupDb::UnsentInPlaceRows() {
  std::vector<UnsentRow> rows;
  for (CppSQLite3Query query = m_db->execQuery(std::string("select dataid,layername,geoid from ") +
                                               kBackupInPlaceTable + " where bsendok<>1");
       !query.eof(); query.nextRow())
    rows.push_back({TextAt(query, 0), TextAt(query, 1), TextAt(query, 2), {}, {}});
  return rows;
}

void CBackupDb::InsertDefect(const char* table, const DefectRow& row) {
  m_db->execDML(
      std::string("insert into ") + table + " values(?,?,?,?,?,?,?,?,?)",
      {BackupText(row.dataId), BackupText(row.layerName), BackupDecimal(row.featureId),
       BackupDecimal(row.defectId), BackupDecimal(row.operation), BackupText(row.faultInfo),
       BackupText(row.pictureNames), BackupDecimal(row.senderId), BackupText(row.inspector)});
}

std::optional<DefectRow> CBackupDb::ReadDefect(const char* table, const Geo_string& dataId) {
  const std::vector<DefectRow> rows = ReadDefects(table, " where dataid=?", {BackupText(dataId)});
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

std::vector<DefectRow> CBackupDb::ReadDefects(const char* table, const char* condition,
                                              const CppSQLite3Params& values) {
  std::vector<DefectRow> rows;
  for (CppSQLite3Query query = m_db->execQuery(
           std::string("select dataid,layername,geoid,faultid,distype,faultinfo,picturenames,"
                       "senderid,inspecter from ") +
               table + condition,
           values);
       !query.eof(); query.nextRow())
    rows.push_back({TextAt(query, 0), TextAt(query, 1), UnsignedAt(query, 2), UnsignedAt(query, 3),
                    SignedAt(query, 4), TextAt(query, 5), TextAt(query, 6), UnsignedAt(query, 7),
                    TextAt(query, 8)});
  return rows;
}

std::vector<DefectRow> CBackupDb::DefectEditNotes() {
  return ReadDefects(kBackupFaultEditTable, "", {});
}

bool CBackupDb::ReadUnsentInPlace(const Geo_string& dataId, Geo_string& layerName,
                                  std::uint32_t& featureId) {
  CppSQLite3Query query =
      m_db->execQuery(std::string("select layername,geoid from ") + kBackupInPlaceTable +
                          " where dataid=? and bsendok<>1",
                      {BackupText(dataId)});
  if (query.eof()) return false;
  layerName = TextAt(query, 0);
  featureId = UnsignedAt(query, 1);
  return true;
}

bool CBackupDb::HasInPlace(const Geo_string& layerName, std::uint32_t featureId) {
  return m_db->execQuery(std::string("select count(*) from ") + kBackupInPlaceTable +
                             " where layername=? and geoid=?",
                         {BackupText(layerName), BackupDecimal(featureId)})
             .getIntField(0) > 0;
}

void CBackupDb::InPlaceFeatureIds(const Geo_string& layerName, std::vector<std::uint32_t>& ids) {
  for (CppSQLite3Query query = m_db->execQuery(
           std::string("select distinct geoid from ") + kBackupInPlaceTable + " where layername=?",
           {BackupText(layerName)});
       !query.eof(); query.nextRow())
    ids.push_back(UnsignedAt(query, 0));
}
