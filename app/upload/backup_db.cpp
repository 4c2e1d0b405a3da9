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
// A backup's copy in the program folder holds these tables and two of its
// own, and the backup keeps, as its user_version, the identity of the last
// copy it took: stores/backup_copy_file.cpp lays them out.
//
// The file is opened without a shared cache: the user-interface thread and
// the upload thread use it at once, and connections of one process sharing
// a cache meet each other's locks as an immediate SQLITE_LOCKED, where
// private connections wait out the busy timeout as separate processes do.

#include "upload/backup_db.h"

#include <sys/stat.h>

#include <cstring>

#include "geo_number_text.h"
#include "geo_path.h"
#include "geo_utf8.h"
#include "stores/backup_copy_file.h"
#include "stores/cpp_sqlite3_exception.h"
#include "stores/cpp_sqlite3_transaction.h"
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

std::string Utf8(const Geo_string& text) { return Geo_ToUTF8(text); }
std::string Decimal(std::uint32_t value) { return Geo_IntText(value); }
std::string Decimal(std::int16_t value) { return Geo_IntText(value); }

Geo_string TextAt(const CppSQLite3Query& query, int column) {
  return Geo_FromUTF8(query.getStringField(column));
}
std::uint32_t UnsignedAt(const CppSQLite3Query& query, int column) {
  return TextAt(query, column).toULong();
}
std::int16_t SignedAt(const CppSQLite3Query& query, int column) {
  return static_cast<std::int16_t>(TextAt(query, column).toInt());
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

// False for text that is no whole run of hex pairs.
bool FromHex(const std::string& text, std::vector<std::uint8_t>& bytes) {
  if (text.size() % 2 != 0) return false;
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = Geo_HexDigitValue(text[i]);
    const int low = Geo_HexDigitValue(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return true;
}

}  // namespace

namespace {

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
      m_noteTable(TaskTypeRowOf(taskType).backup.editNotes) {
  m_db->open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_PRIVATECACHE);
  FileIdentity(m_path, m_device, m_inode);
  const TaskBackupTables& tables = TaskTypeRowOf(taskType).backup;
  for (const char* name : {tables.records, tables.shapes, tables.arrivals, tables.editNotes})
    if (name) CreateMissing(name);
  try {
    m_copy = ReadBackupCopyRecord(*m_db).has_value();
    // A backup carries its identity from its first write on, so that a
    // copy made of it knows it.
    if (!m_copy && tables.records && !m_db->isReadOnly()) GiveBackupIdentity(*m_db);
  } catch (const CppSQLite3Exception&) {
    // No database, or none to be written now: every statement fails, or
    // the identity is given at a later opening.
  }
}

std::int64_t CBackupDb::Identity() { return ReadBackupIdentity(*m_db); }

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
  enum class Holds { kRecords, kWhatRecordsNeed, kGone, kNothingLost };
  std::vector<std::pair<const char*, Holds>> tables;
  // Edit notes are no records: a table of them that cannot be read, most
  // often one that held none, loses no record that was stored.
  for (const BackupTable& backup : kEveryTable)
    tables.emplace_back(backup.name, backup.records ? Holds::kRecords
                                     : backup.notes ? Holds::kNothingLost
                                                    : Holds::kWhatRecordsNeed);
  tables.emplace_back(kBackupCopyGoneTable, Holds::kGone);
  // Read as well as can be: rows that cannot be told inherited are the
  // copy's own, sent again rather than lost.
  tables.emplace_back(kBackupCopyInheritedTable, Holds::kNothingLost);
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
        // A table of records this database could not make (its card full)
        // takes none of them.
        if (holds == Holds::kRecords || holds == Holds::kWhatRecordsNeed) {
          CreateMissing(table);
          if (!m_db->tableExists(table) && HoldsTableIn("damaged", table)) taken.written = false;
        }
        if (!HoldsTableWith("damaged", table)) continue;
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
    // what went, that could not be read, makes the backup's rows doubtful.
    if (holds == Holds::kRecords || holds == Holds::kWhatRecordsNeed) taken.whole = false;
    if (holds == Holds::kGone) taken.goneRead = false;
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
                                     {Decimal(kOperationDelete)});
    } catch (const CppSQLite3Exception&) {
    }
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

void CBackupDb::CopyInto(const Geo_string& path) { m_db->execDML("vacuum into ?", {Utf8(path)}); }

template <class Use>
auto CBackupDb::WithCopyAttached(const Geo_string& path, Use use) {
  m_db->attach(path, "copy");
  const auto detach = [this] {
    try {
      m_db->execDML("detach database copy");
    } catch (const CppSQLite3Exception&) {
      // The connection goes soon enough; the rows are taken or not.
    }
  };
  try {
    auto result = use();
    detach();
    return result;
  } catch (const CppSQLite3Exception&) {
    detach();
    throw;
  }
}

void CBackupDb::TakeCopy(const Geo_string& path) {
  WithCopyAttached(path, [&] {
    CppSQLite3Transaction transaction(*m_db);
    // A copy made before copies said what they are cannot be told taken:
    // it joins, its rows sent again rather than lost.
    const std::optional<BackupCopyRecord> record = ReadBackupCopyRecord(*m_db, "copy");
    if (record && CopyWasTaken(m_db.get(), record->identity)) return false;
    JoinRowsOfCopy();
    GiveBackupIdentity(*m_db);
    if (record) RememberTakenCopy(*m_db, record->identity);
    transaction.commit();
    return true;
  });
}

bool CBackupDb::TookCopyOf(std::int64_t identity) { return CopyWasTaken(m_db.get(), identity); }

// The backup holds rows the copy never saw, and the copy rows it holds as
// the backup held them when it was made (inherited), which the backup may
// have let go since: each row the copy wrote takes the place of the
// backup's rows of its data id, a row new to the backup also of those it
// would have replaced there when it was stored (StoreGather, StoreDefect),
// and the rows the copy let go (DeleteRows, MarkInPlaceSent, EndEditNotes)
// go from the backup as well. Edit notes name no data id: those the
// backup holds already are not added twice.
void CBackupDb::JoinRowsOfCopy() {
  TakeGoneRows(*m_db, "copy");
  const bool namesInherited =
      m_db->execQuery("select count(*) from copy.sqlite_master where type='table' and name=?",
                      {kBackupCopyInheritedTable})
          .getIntField(0) != 0;
  // The rows of a copy's table that it wrote itself (what is kept beside a
  // row has the row's data id).
  const auto written = [&](const char* table) {
    std::string rows = std::string("(select * from copy.") + table;
    if (namesInherited)
      rows += std::string(" where dataid not in (select dataid from copy.") +
              kBackupCopyInheritedTable + ")";
    return rows + ")";
  };
  if (HoldsTableWith("copy", kBackupGatherTable))
    m_db->execDML(std::string("delete from main.") + kBackupGatherTable + " as b where exists " +
                      "(select 1 from " + written(kBackupGatherTable) +
                      " as c where c.layername=b.layername and c.geoid=b.geoid and (c.distype=? "
                      "or b.distype<>?) and c.dataid not in (select dataid from main." +
                      kBackupGatherTable + "))",
                  {Decimal(kOperationDelete), Decimal(kOperationAdd)});
  for (const char* table : {kBackupInspectTable, kBackupRepairTable})
    if (HoldsTableWith("copy", table))
      m_db->execDML(std::string("update main.") + table +
                        " as b set faultinfo=c.faultinfo,picturenames=c.picturenames from (select "
                        "layername,faultid,faultinfo,picturenames from " +
                        written(table) + " where distype=?) as c where b.layername=c.layername " +
                        "and b.faultid=c.faultid and b.distype=?",
                    {Decimal(kOperationModify), Decimal(kOperationAdd)});
  for (const BackupTable& backup : kEveryTable) {
    const char* table = backup.name;
    if (!HoldsTableWith("copy", table)) continue;
    if (backup.notes) {
      m_db->execDML(std::string("insert into main.") + table + " select * from copy." + table +
                    " except select * from main." + table);
      continue;
    }
    const std::string rows = written(table);
    m_db->execDML(std::string("delete from main.") + table +
                  " where dataid in (select dataid from " + rows + ")");
    m_db->execDML(std::string("insert into main.") + table + " select * from " + rows);
  }
  // What was kept beside rows that went.
  for (const BackupTable& backup : kEveryTable)
    if (backup.keptBeside && m_db->tableExists(backup.keptBeside) && m_db->tableExists(backup.name))
      m_db->execDML(std::string("delete from ") + backup.keptBeside +
                    " where dataid not in (select dataid from " + backup.name + ")");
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

void CBackupDb::StoreGather(const GatherRow& row, const GatherShape* shape) {
  const std::string layer = Utf8(row.layerName);
  const std::string featureId = Decimal(row.featureId);
  const std::string dataId = Utf8(row.dataId);
  CppSQLite3Transaction transaction(*m_db);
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
  m_db->execDML(std::string("insert into ") + kBackupGatherTable + " values(?,?,?,?,?,?,?)",
                {dataId, layer, featureId, Decimal(row.ledgerId), Decimal(row.operation),
                 Decimal(row.time), Utf8(row.pictureNames)});
  if (shape) {
    m_db->execDML(
        std::string("insert into ") + kBackupShapeTable + " values(?,?,?,?,?,?,?)",
        {dataId, shape->envelope.left, shape->envelope.top, shape->envelope.right,
         shape->envelope.bottom, Hex(shape->geometry), Geo_GB2312ToUTF8(shape->attributes)});
  }
  EndEditNotes(row.layerName);
  if (m_copy) NoteRowWritten(*m_db, dataId);
  transaction.commit();
}

bool CBackupDb::HoldsGather(const Geo_string& layerName, std::uint32_t featureId) {
  return !m_db->execQuery(std::string("select 1 from ") + kBackupGatherTable +
                              " where layername=? and geoid=? limit 1",
                          {Utf8(layerName), Decimal(featureId)})
              .eof();
}

void CBackupDb::NoteEdit(const GatherRow& row, const GatherShape* shape) {
  CppSQLite3Params values = {Utf8(row.layerName),   Decimal(row.featureId),
                             Decimal(row.ledgerId), Decimal(row.operation),
                             Decimal(row.time),     Utf8(row.pictureNames)};
  std::string columns = "(layername,geoid,ledgerid,distype,gpstime,picturenames";
  std::string places = "values(?,?,?,?,?,?";
  if (shape) {
    values.insert(values.end(), {shape->envelope.left, shape->envelope.top, shape->envelope.right,
                                 shape->envelope.bottom, Hex(shape->geometry),
                                 Geo_GB2312ToUTF8(shape->attributes)});
    columns += ",minx,maxy,maxx,miny,wkb,attributes";
    places += ",?,?,?,?,?,?";
  }
  m_db->execDML(
      std::string("insert into ") + kBackupGatherEditTable + columns + ") " + places + ")", values);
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
    if (!wkb.empty() && FromHex(wkb, shape.geometry)) {
      shape.envelope = {query.getFloatField(6), query.getFloatField(7), query.getFloatField(8),
                        query.getFloatField(9)};
      shape.attributes = Geo_UTF8ToGB2312(query.getStringField(11));
      note.shape = std::move(shape);
    }
    notes.push_back(std::move(note));
  }
  return notes;
}

void CBackupDb::EndEditNotes(const Geo_string& layerName) {
  if (!m_noteTable) return;  // a kind of work that notes no edits
  if (m_copy) NoteEditNotesGone(*m_db, Utf8(layerName));
  m_db->execDML(std::string("delete from ") + m_noteTable + " where layername=?",
                {Utf8(layerName)});
}

std::optional<GatherRow> CBackupDb::ReadGather(const Geo_string& dataId) {
  CppSQLite3Query query = m_db->execQuery(
      std::string("select dataid,layername,geoid,ledgerid,distype,gpstime,picturenames from ") +
          kBackupGatherTable + " where dataid=?",
      {Utf8(dataId)});
  if (query.eof()) return std::nullopt;
  return GatherRow{TextAt(query, 0),     TextAt(query, 1),   UnsignedAt(query, 2),
                   UnsignedAt(query, 3), SignedAt(query, 4), UnsignedAt(query, 5),
                   TextAt(query, 6)};
}

std::optional<GatherShape> CBackupDb::ReadGatherShape(const Geo_string& dataId) {
  CppSQLite3Query query =
      m_db->execQuery(std::string("select minx,maxy,maxx,miny,wkb,attributes from ") +
                          kBackupShapeTable + " where dataid=?",
                      {Utf8(dataId)});
  GatherShape shape;
  if (query.eof() || !FromHex(query.getStringField(4), shape.geometry)) return std::nullopt;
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

void CBackupDb::StoreDefect(const char* table, const DefectRow& row) {
  CppSQLite3Transaction transaction(*m_db);
  m_db->execDML(std::string("delete from ") + table + " where dataid=?", {Utf8(row.dataId)});
  InsertDefect(table, row);
  // An addition the server has not confirmed is sent again as the defect
  // now is: sent as it was added, after the change, it would bring the
  // older text back.
  if (row.operation == kOperationModify)
    m_db->execDML(std::string("update ") + table +
                      " set faultinfo=?,picturenames=? where layername=? and faultid=? and "
                      "distype=?",
                  {Utf8(row.faultInfo), Utf8(row.pictureNames), Utf8(row.layerName),
                   Decimal(row.defectId), Decimal(kOperationAdd)});
  EndEditNotes(row.layerName);
  if (m_copy) NoteRowWritten(*m_db, Utf8(row.dataId));
  transaction.commit();
}

void CBackupDb::InsertDefect(const char* table, const DefectRow& row) {
  m_db->execDML(std::string("insert into ") + table + " values(?,?,?,?,?,?,?,?,?)",
                {Utf8(row.dataId), Utf8(row.layerName), Decimal(row.featureId),
                 Decimal(row.defectId), Decimal(row.operation), Utf8(row.faultInfo),
                 Utf8(row.pictureNames), Decimal(row.senderId), Utf8(row.inspector)});
}

std::optional<DefectRow> CBackupDb::ReadDefect(const char* table, const Geo_string& dataId) {
  const std::vector<DefectRow> rows = ReadDefects(table, " where dataid=?", {Utf8(dataId)});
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

void CBackupDb::NoteDefectEdit(const DefectRow& row) { InsertDefect(kBackupFaultEditTable, row); }

std::vector<DefectRow> CBackupDb::DefectEditNotes() {
  return ReadDefects(kBackupFaultEditTable, "", {});
}

void CBackupDb::InsertInPlace(const Geo_string& dataId, const Geo_string& layerName,
                              std::uint32_t featureId) {
  CppSQLite3Transaction transaction(*m_db);
  m_db->execDML(std::string("insert into ") + kBackupInPlaceTable + " values(?,?,?,0)",
                {Utf8(dataId), Utf8(layerName), Decimal(featureId)});
  if (m_copy) NoteRowWritten(*m_db, Utf8(dataId));
  transaction.commit();
}

bool CBackupDb::ReadUnsentInPlace(const Geo_string& dataId, Geo_string& layerName,
                                  std::uint32_t& featureId) {
  CppSQLite3Query query =
      m_db->execQuery(std::string("select layername,geoid from ") + kBackupInPlaceTable +
                          " where dataid=? and bsendok<>1",
                      {Utf8(dataId)});
  if (query.eof()) return false;
  layerName = TextAt(query, 0);
  featureId = UnsignedAt(query, 1);
  return true;
}

void CBackupDb::MarkInPlaceSent(const Geo_string& dataId) {
  CppSQLite3Transaction transaction(*m_db);
  if (m_copy) NoteRowsGone(*m_db, Utf8(dataId));
  m_db->execDML(std::string("update ") + kBackupInPlaceTable + " set bsendok=1 where dataid=?",
                {Utf8(dataId)});
  transaction.commit();
}

bool CBackupDb::HasInPlace(const Geo_string& layerName, std::uint32_t featureId) {
  return m_db->execQuery(std::string("select count(*) from ") + kBackupInPlaceTable +
                             " where layername=? and geoid=?",
                         {Utf8(layerName), Decimal(featureId)})
             .getIntField(0) > 0;
}

void CBackupDb::InPlaceFeatureIds(const Geo_string& layerName, std::vector<std::uint32_t>& ids) {
  for (CppSQLite3Query query = m_db->execQuery(
           std::string("select distinct geoid from ") + kBackupInPlaceTable + " where layername=?",
           {Utf8(layerName)});
       !query.eof(); query.nextRow())
    ids.push_back(UnsignedAt(query, 0));
}

void CBackupDb::DeleteRows(const char* table, const Geo_string& dataId) {
  const std::string id = Utf8(dataId);
  CppSQLite3Transaction transaction(*m_db);
  if (m_copy) NoteRowsGone(*m_db, id);
  if (const char* kept = BackupTableNamed(table).keptBeside)
    m_db->execDML(std::string("delete from ") + kept + " where dataid=?", {id});
  m_db->execDML(std::string("delete from ") + table + " where dataid=?", {id});
  transaction.commit();
}
