// Format of a copy's record of edits (backup_edits.h):
//
//   COPY_EDITS: one row per edit, in the order made (its row id), with
//     ord (INTEGER: when it was made, in microseconds since 1970, or one
//     more than the edit before it when the clock is behind that), edit
//     (the edit's name: "store gather", "note gather edit", "end edit
//     notes", "store defect", "note defect edit", "insert in place", "mark
//     in place sent", "delete rows"), tablename (the record table of
//     "store defect" and "delete rows"), then the values of the row the
//     edit writes or names, as the backup keeps them (upload/backup_db.cpp):
//     dataid, layername, geoid, linkid (the ledger id of a collected
//     feature, the defect id of a defect), distype, gpstime, picturenames,
//     faultinfo, senderid, inspecter, minx, maxy, maxx, miny, wkb,
//     attributes (the feature kept beside a deletion or its note; null
//     otherwise), and unlessheld (1: a row that stands for the edit that
//     stored it, stored only where the backup does not hold it).
//
// Copies of the rounds before kept no record of edits; they had instead:
//
//   COPY_GONE: dataid, layername, one of them null. The rows of that data
//     id went from the record tables, or its arrival report was confirmed;
//     or the edit notes of that layer ended.
//   COPY_INHERITED: dataid. A row the copy held as the backup held it when
//     the copy was made.
//
// Their rows stand for the edits: what went, then each row they held and
// did not inherit, stored unless the backup holds it.

#include "upload/backup_edits.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "geo_utf8.h"
#include "stores/cpp_sqlite3_exception.h"
#include "upload/backup_values.h"

const char* const kCopyEditsTable = "COPY_EDITS";
const char* const kCopyGoneTable = "COPY_GONE";
const char* const kCopyInheritedTable = "COPY_INHERITED";

namespace {

// The names of the edits, in the order of BackupEdit::change's kinds.
constexpr const char* kEditNames[] = {
    "store gather",     "note gather edit", "end edit notes",     "store defect",
    "note defect edit", "insert in place",  "mark in place sent", "delete rows",
};
static_assert(std::size(kEditNames) == std::variant_size_v<decltype(BackupEdit::change)>);

constexpr const char* kEditColumns =
    "(ord INTEGER,edit TEXT,tablename TEXT,dataid TEXT,layername TEXT,geoid TEXT,linkid TEXT,"
    "distype TEXT,gpstime TEXT,picturenames TEXT,faultinfo TEXT,senderid TEXT,inspecter TEXT,"
    "minx REAL,maxy REAL,maxx REAL,miny REAL,wkb TEXT,attributes TEXT,unlessheld INTEGER)";
constexpr const char* kEditValues =
    "(ord,edit,tablename,dataid,layername,geoid,linkid,distype,gpstime,picturenames,faultinfo,"
    "senderid,inspecter,unlessheld,minx,maxy,maxx,miny,wkb,attributes)";

// The record tables an edit may name: a name read from a file is one of
// these or none, and never reaches a statement otherwise.
const char* RecordTableNamed(const std::string& name) {
  for (const char* table : {kBackupGatherTable, kBackupInspectTable, kBackupRepairTable})
    if (name == table) return table;
  return nullptr;
}

// The columns of one edit's row, as the backup keeps its values.
struct EditRow {
  std::string table, dataId, layer, feature, link, operation, time, pictures, faultInfo, sender,
      inspector;
  const GatherShape* shape = nullptr;

  void Gather(const GatherRow& row) {
    dataId = BackupText(row.dataId);
    layer = BackupText(row.layerName);
    feature = BackupDecimal(row.featureId);
    link = BackupDecimal(row.ledgerId);
    operation = BackupDecimal(row.operation);
    time = BackupDecimal(row.time);
    pictures = BackupText(row.pictureNames);
  }
  void Defect(const DefectRow& row) {
    dataId = BackupText(row.dataId);
    layer = BackupText(row.layerName);
    feature = BackupDecimal(row.featureId);
    link = BackupDecimal(row.defectId);
    operation = BackupDecimal(row.operation);
    pictures = BackupText(row.pictureNames);
    faultInfo = BackupText(row.faultInfo);
    sender = BackupDecimal(row.senderId);
    inspector = BackupText(row.inspector);
  }
  void operator()(const backup_edit::StoreGather& edit) {
    Gather(edit.row);
    if (edit.shape) shape = &*edit.shape;
  }
  void operator()(const backup_edit::NoteGatherEdit& edit) {
    Gather(edit.note.row);
    if (edit.note.shape) shape = &*edit.note.shape;
  }
  void operator()(const backup_edit::EndEditNotes& edit) { layer = BackupText(edit.layerName); }
  void operator()(const backup_edit::StoreDefect& edit) {
    table = edit.table;
    Defect(edit.row);
  }
  void operator()(const backup_edit::NoteDefectEdit& edit) { Defect(edit.note); }
  void operator()(const backup_edit::InsertInPlace& edit) {
    dataId = BackupText(edit.dataId);
    layer = BackupText(edit.layerName);
    feature = BackupDecimal(edit.featureId);
  }
  void operator()(const backup_edit::MarkInPlaceSent& edit) { dataId = BackupText(edit.dataId); }
  void operator()(const backup_edit::DeleteRows& edit) {
    table = edit.table;
    dataId = BackupText(edit.dataId);
  }
};

std::int64_t ClockMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The columns read back, in the order of ReadEdit's query.
enum Column {
  kOrder,
  kName,
  kTable,
  kDataId,
  kLayer,
  kFeature,
  kLink,
  kOperation,
  kTime,
  kPictures,
  kFaultInfo,
  kSender,
  kInspector,
  kMinX,
  kMaxY,
  kMaxX,
  kMinY,
  kWkb,
  kAttributes,
  kUnlessHeld,
};

std::optional<GatherShape> ShapeAt(const CppSQLite3Query& query) {
  GatherShape shape;
  const std::string wkb = query.getStringField(kWkb);
  if (wkb.empty() || !FromBackupHex(wkb, shape.geometry)) return std::nullopt;
  shape.envelope = {query.getFloatField(kMinX), query.getFloatField(kMaxY),
                    query.getFloatField(kMaxX), query.getFloatField(kMinY)};
  shape.attributes = Geo_UTF8ToGB2312(query.getStringField(kAttributes));
  return shape;
}

GatherRow GatherAt(const CppSQLite3Query& query) {
  return {TextAt(query, kDataId),   TextAt(query, kLayer),       UnsignedAt(query, kFeature),
          UnsignedAt(query, kLink), SignedAt(query, kOperation), UnsignedAt(query, kTime),
          TextAt(query, kPictures)};
}

DefectRow DefectAt(const CppSQLite3Query& query) {
  return {TextAt(query, kDataId),   TextAt(query, kLayer),       UnsignedAt(query, kFeature),
          UnsignedAt(query, kLink), SignedAt(query, kOperation), TextAt(query, kFaultInfo),
          TextAt(query, kPictures), UnsignedAt(query, kSender),  TextAt(query, kInspector)};
}

// The edit of the row the query stands on; none for a row no edit of this
// program writes (a name or a table it does not know).
std::optional<BackupEdit> EditAt(const CppSQLite3Query& query) {
  const std::string name = query.getStringField(kName);
  const auto known = std::find_if(std::begin(kEditNames), std::end(kEditNames),
                                  [&](const char* edit) { return name == edit; });
  const char* table = RecordTableNamed(query.getStringField(kTable));
  BackupEdit edit;
  edit.unlessHeld = query.getInt64Field(kUnlessHeld) != 0;
  switch (std::distance(std::begin(kEditNames), known)) {
    case 0:
      edit.change = backup_edit::StoreGather{GatherAt(query), ShapeAt(query)};
      break;
    case 1:
      edit.change = backup_edit::NoteGatherEdit{{GatherAt(query), ShapeAt(query)}};
      break;
    case 2:
      edit.change = backup_edit::EndEditNotes{TextAt(query, kLayer)};
      break;
    case 3:
      if (!table) return std::nullopt;
      edit.change = backup_edit::StoreDefect{table, DefectAt(query)};
      break;
    case 4:
      edit.change = backup_edit::NoteDefectEdit{DefectAt(query)};
      break;
    case 5:
      edit.change = backup_edit::InsertInPlace{TextAt(query, kDataId), TextAt(query, kLayer),
                                               UnsignedAt(query, kFeature)};
      break;
    case 6:
      edit.change = backup_edit::MarkInPlaceSent{TextAt(query, kDataId)};
      break;
    case 7:
      if (!table) return std::nullopt;
      edit.change = backup_edit::DeleteRows{table, TextAt(query, kDataId)};
      break;
    default:
      return std::nullopt;
  }
  return edit;
}

}  // namespace

Geo_string StoredDataId(const BackupEdit& edit) {
  if (const auto* store = std::get_if<backup_edit::StoreGather>(&edit.change))
    return store->row.dataId;
  if (const auto* store = std::get_if<backup_edit::StoreDefect>(&edit.change))
    return store->row.dataId;
  if (const auto* store = std::get_if<backup_edit::InsertInPlace>(&edit.change))
    return store->dataId;
  return {};
}

std::optional<UnsentRow> StoredUnsentRow(const BackupEdit& edit) {
  const auto number = [](auto value) { return Geo_FromUTF8(BackupDecimal(value)); };
  if (const auto* store = std::get_if<backup_edit::StoreGather>(&edit.change)) {
    const GatherRow& row = store->row;
    return UnsentRow{row.dataId, row.layerName, number(row.featureId), number(row.ledgerId),
                     number(row.operation)};
  }
  if (const auto* store = std::get_if<backup_edit::StoreDefect>(&edit.change)) {
    const DefectRow& row = store->row;
    return UnsentRow{row.dataId, row.layerName, number(row.featureId), number(row.defectId),
                     number(row.operation)};
  }
  if (const auto* store = std::get_if<backup_edit::InsertInPlace>(&edit.change))
    return UnsentRow{store->dataId, store->layerName, number(store->featureId), {}, {}};
  return std::nullopt;
}

void BeginEditRecord(CppSQLite3DB& copy) {
  copy.execDML(std::string("create table if not exists ") + kCopyEditsTable + kEditColumns);
}

bool KeepsEditRecord(CppSQLite3DB& copy) { return copy.tableExists(kCopyEditsTable); }

std::int64_t WriteEditRecord(CppSQLite3DB& copy, const BackupEdit& edit, std::int64_t lastOrder) {
  const std::int64_t order = std::max(lastOrder + 1, ClockMicroseconds());
  EditRow row;
  std::visit(row, edit.change);
  CppSQLite3Params values = {order,         kEditNames[edit.change.index()],
                             row.table,     row.dataId,
                             row.layer,     row.feature,
                             row.link,      row.operation,
                             row.time,      row.pictures,
                             row.faultInfo, row.sender,
                             row.inspector, std::int64_t{edit.unlessHeld ? 1 : 0}};
  std::string places = "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?";
  if (row.shape) {
    values.insert(values.end(),
                  {row.shape->envelope.left, row.shape->envelope.top, row.shape->envelope.right,
                   row.shape->envelope.bottom, BackupHex(row.shape->geometry),
                   Geo_GB2312ToUTF8(row.shape->attributes)});
    places += ",?,?,?,?,?,?";
  } else {
    places += ",null,null,null,null,null,null";
  }
  copy.execDML(std::string("insert into ") + kCopyEditsTable + kEditValues + " " + places + ")",
               values);
  return order;
}

std::int64_t LastEditOrder(CppSQLite3DB& copy) {
  if (!KeepsEditRecord(copy)) return 0;
  return copy.execQuery(std::string("select coalesce(max(ord),0) from ") + kCopyEditsTable)
      .getInt64Field(0);
}

std::vector<RecordedEdit> ReadEditRecord(CppSQLite3DB& copy, bool& whole) {
  std::vector<RecordedEdit> edits;
  whole = false;
  try {
    for (CppSQLite3Query query = copy.execQuery(
             std::string("select ord,edit,tablename,dataid,layername,geoid,linkid,distype,gpstime,"
                         "picturenames,faultinfo,senderid,inspecter,minx,maxy,maxx,miny,wkb,"
                         "attributes,unlessheld from ") +
             kCopyEditsTable + " order by rowid");
         !query.eof(); query.nextRow()) {
      std::optional<BackupEdit> edit = EditAt(query);
      if (!edit) return edits;
      edits.push_back({query.getInt64Field(kOrder), std::move(*edit)});
    }
  } catch (const CppSQLite3Exception& error) {
    // The edits before the damage stand; a copy that cannot be read at
    // all is its reader's to judge.
    if (!error.isDamage()) throw;
    return edits;
  }
  whole = true;
  return edits;
}
