// The defect database "<project>-Fault.db" in the project folder: one table
// per layer, named after the layer (a quoted identifier). Inspection work
// makes the table when it is missing:
//
//   "<layer>"(faultID INTEGER PRIMARY KEY AUTOINCREMENT, featureID int,
//             faultInfo text, picture_name text)
//
// Repair work never makes one: the project brings it, with a fifth column
// repairResult ("已处理" or "未处理") before the photo:
//
//   "<layer>"(faultID, featureID, faultInfo, repairResult, picture_name)
//
// Rows are read by position, so both forms are read by one statement;
// writes name their columns. faultInfo is the defect text (fault_record.h);
// AUTOINCREMENT keeps the id of a deleted row from coming back, since the
// server knows defects by it. Texts are UTF-8.

#include "defects/fault_store.h"

#include "defects/fault_store_host.h"
#include "engine_binding/engine_out.h"
#include "geo_message_box.h"
#include "geo_number_text.h"
#include "geo_path.h"
#include "geo_utf8.h"
#include "itf_arrays.h"
#include "settings/project_files.h"
#include "stores/cpp_sqlite3_db.h"
#include "stores/sql_identifier.h"
#include "stores/store_operation.h"
#include "ui/list_ctrl_cl.h"
#include "workspace/workspace_mgr.h"

using namespace korvath_map;

namespace {

// Positions of the columns both table forms share.
constexpr int kFaultIdColumn = 0;
constexpr int kFeatureIdColumn = 1;
constexpr int kFaultInfoColumn = 2;
constexpr int kRepairResultColumn = 3;  // repair tables only

// The list's columns after the eight levels.
constexpr int kFirstLevelListColumn = 2;

// Distances up to this many metres are shown in metres, longer ones in
// kilometres.
constexpr double kMetreFormLimit = 1000.0;

Geo_string TextOf(const CppSQLite3Query& row, int column) {
  return Geo_FromUTF8(row.getStringField(column));
}

}  // namespace

FaultStore::FaultStore(IFaultStoreHost& host) : m_host(host) {}

FaultStore::~FaultStore() = default;

// The table of the layer bound by Init, which the inserting, updating and deleting methods write
// to. The reading methods quote the layer name they are passed instead.
std::string FaultStore::Table() const { return QuoteSqlIdentifier(m_layerName); }

// Depends on m_work, since repairResult takes position 3 in a repair table and moves the photo to
// 4.
int FaultStore::PictureColumn() const { return m_work == DefectWork::Repair ? 4 : 3; }

// The order matters: AttachAgent and OpenDatabase both read m_layerName, and OpenDatabase also
// reads m_work to decide whether it may make the table. m_open is set last and is the flag the
// other methods test before they use m_db.
bool FaultStore::Init(const Geo_string& layerName, DefectWork work) {
  // A new project: nothing of the one before stays bound.
  m_open = false;
  m_db.reset();
  m_layerName.clear();
  SetCurrent(nullptr);
  if (work == DefectWork::None || layerName.empty()) return false;
  m_layerName = layerName;
  // Only tests that the workspace can attach the layer; the agent is let go at once and attached
  // again when a feature is needed.
  if (!AttachAgent()) {
    m_layerName.clear();
    return false;
  }
  m_work = work;
  m_open = OpenDatabase();
  return m_open;
}

bool FaultStore::OpenDatabase() {
  CWorkspaceMgr& workspace = m_host.GetFaultWorkspace();
  Geo_string projects, project;
  workspace.GetProjectsFolder(projects);
  workspace.GetProjectName(project);
  if (project.empty()) return false;
  const Geo_string path = ProjectFilePath(ProjectFile::kDefects, projects, project);
  // Stays set even when opening fails below, so a non-null m_db does not mean a usable database;
  // m_open does.
  m_db = std::make_unique<CppSQLite3DB>();
  return QuietStoreOperation(false, [&] {
    m_db->open(path);
    if (m_db->tableExists(Geo_ToUTF8(m_layerName))) return true;
    if (m_work == DefectWork::Repair) return false;
    m_db->execDML("create table " + Table() +
                  "(faultID INTEGER PRIMARY KEY AUTOINCREMENT,featureID int,faultInfo text,"
                  "picture_name text)");
    return true;
  });
}

int FaultStore::CountFaults(const Geo_string& layerName, std::int32_t featureId) {
  if (!m_open) return 0;
  std::string sql = "select count(*) from " + QuoteSqlIdentifier(layerName);
  CppSQLite3Params params;
  // An id of 0 or less counts the defects of the whole layer.
  if (featureId > 0) {
    sql += " where featureID = ?";
    params.emplace_back(std::int64_t(featureId));
  }
  // A count without grouping gives exactly one row, even for an empty table, so there is no check
  // for the end. A failed query also reports 0.
  return StoreOperation(0, [&] { return m_db->execQuery(sql, params).getIntField(0); });
}

bool FaultStore::InsertFault(FaultRecord record, std::int32_t& faultId) {
  if (!m_open) return false;
  return StoreOperation(false, [&] {
    // The null for faultID makes SQLite assign the id.
    m_db->execDML(
        "insert into " + Table() + "(faultID,featureID,faultInfo,picture_name) values(null,?,?,?)",
        {std::int64_t(record.featureId), Geo_ToUTF8(JoinFaultText(record)),
         Geo_ToUTF8(record.pictureName)});
    // faultID is the table's rowid, and AUTOINCREMENT gives each new row a higher one than any
    // before, so the highest rowid is the row just inserted. If 7 was the highest and has been
    // deleted, the new row is 8 and 8 is read here.
    const CppSQLite3Query last =
        m_db->execQuery("select faultID from " + Table() + " order by rowid desc limit 1");
    faultId = last.eof() ? 0 : last.getIntField(0);
    return faultId != 0;
  });
}

// Changes the text and the photo name only; the row keeps its featureID whatever the record holds.
// False also when no row has this id, as execDML returns the number of rows changed.
bool FaultStore::UpdateFault(const FaultRecord& record, std::int32_t faultId) {
  if (!m_open) return false;
  return StoreOperation(false, [&] {
    return m_db->execDML(
               "update " + Table() + " set faultInfo = ?, picture_name = ? where faultID = ?",
               {Geo_ToUTF8(JoinFaultText(record)), Geo_ToUTF8(record.pictureName),
                std::int64_t(faultId)}) > 0;
  });
}

bool FaultStore::DeleteFault(std::int32_t faultId) {
  if (!m_open) return false;
  return QuietStoreOperation(false, [&] {
    return m_db->execDML("delete from " + Table() + " where faultID = ?", {std::int64_t(faultId)}) >
           0;
  });
}

// Needs a repair table, because the column repairResult exists only there. The photo name is
// replaced along with the state, so an empty one clears what was stored. The success message
// appears only when a row was really changed.
bool FaultStore::ConfirmRepair(std::int32_t faultId, bool repaired, const Geo_string& pictureName) {
  if (!m_open) return false;
  const bool updated = StoreOperation(false, [&] {
    return m_db->execDML(
               "update " + Table() + " set repairResult = ?, picture_name = ? where faultID = ?",
               {Geo_ToUTF8(repaired ? kRepaired : kNotRepaired), Geo_ToUTF8(pictureName),
                std::int64_t(faultId)}) > 0;
  });
  if (updated) Geo_MessageBox(L"更新成功！", nullptr, MB_OK);
  return updated;
}

// Calls `row` with the query standing on each matching row in turn; `row` must take its values at
// once, since the query then moves on. The result says that the reading went through, not that
// there were rows: a feature without defects gives true.
template <class Row>
bool FaultStore::ForEachFaultOf(const Geo_string& layerName, std::int32_t featureId, Row row) {
  if (!m_open) return false;
  return StoreOperation(false, [&] {
    for (CppSQLite3Query query = m_db->execQuery(
             "select * from " + QuoteSqlIdentifier(layerName) + " where featureID = ?",
             {std::int64_t(featureId)});
         !query.eof(); query.nextRow())
      row(query);
    return true;
  });
}

bool FaultStore::FillFaultList(const Geo_string& layerName, std::int32_t featureId,
                               CListCtrlCl& list) {
  if (!m_open) return false;
  // Cleared before the query, so a failed read leaves only the rows added up to that point.
  list.DeleteAllItems();
  return ForEachFaultOf(layerName, featureId, [&](const CppSQLite3Query& query) {
    const int row = list.InsertItem(list.GetItemCount(),
                                    std::to_wstring(query.getIntField(kFaultIdColumn)).c_str());
    list.SetItemText(row, 1, TextOf(query, kFeatureIdColumn).c_str());
    FaultRecord levels;
    SetFaultLevels(levels, SplitFaultText(TextOf(query, kFaultInfoColumn)));
    // Columns 0 and 1 hold the two ids and 2 to 9 the levels. In repair work the state follows in
    // 10 and the photo in 11; in inspection work the photo takes 10.
    int column = kFirstLevelListColumn;
    for (const Geo_string* level : levels.Levels()) list.SetItemText(row, column++, level->c_str());
    if (m_work == DefectWork::Repair)
      list.SetItemText(row, column++, TextOf(query, kRepairResultColumn).c_str());
    list.SetItemText(row, column, TextOf(query, PictureColumn()).c_str());
  });
}

// Refuses a text of fewer than eight parts before anything is written, so the record is untouched
// on false. FillFaultList is more lenient and shows the missing levels as blanks.
bool FaultStore::ReadWholeFault(const CppSQLite3Query& query, FaultRecord& record) const {
  const std::vector<Geo_string> parts = SplitFaultText(TextOf(query, kFaultInfoColumn));
  if (int(parts.size()) < FaultRecord::kLevelCount) return false;
  record.featureId = query.getIntField(kFeatureIdColumn);
  SetFaultLevels(record, parts);
  record.pictureName = TextOf(query, PictureColumn());
  return true;
}

// Each complete row overwrites the record, so with several defects on the feature the last one
// read remains. Rows with too few levels are passed over, and true may come back with the record
// unchanged.
bool FaultStore::LoadFault(const Geo_string& layerName, std::int32_t featureId,
                           FaultRecord& record) {
  return ForEachFaultOf(layerName, featureId,
                        [&](const CppSQLite3Query& query) { ReadWholeFault(query, record); });
}

// False for an id without a row as well as for a row whose text lacks levels.
bool FaultStore::ReadFault(const Geo_string& layerName, std::int32_t faultId, FaultRecord& record) {
  if (!m_open) return false;
  return StoreOperation(false, [&] {
    const CppSQLite3Query query =
        m_db->execQuery("select * from " + QuoteSqlIdentifier(layerName) + " where faultID = ?",
                        {std::int64_t(faultId)});
    return !query.eof() && ReadWholeFault(query, record);
  });
}

// Strictly greater ids in rising order, so the last one returned can serve as the next `after`:
// with ids 3, 5 and 8, `after` 5 gives 8 alone.
std::vector<std::int32_t> FaultStore::FaultIdsAfter(const Geo_string& layerName,
                                                    std::int32_t after) {
  std::vector<std::int32_t> ids;
  if (!m_open) return ids;
  QuietStoreOperation(false, [&] {
    for (CppSQLite3Query query =
             m_db->execQuery("select faultID from " + QuoteSqlIdentifier(layerName) +
                                 " where faultID > ? order by faultID",
                             {std::int64_t(after)});
         !query.eof(); query.nextRow())
      ids.push_back(query.getIntField(0));
    return true;
  });
  return ids;
}

std::int32_t FaultStore::LastFaultId(const Geo_string& layerName) {
  if (!m_open) return 0;
  return QuietStoreOperation(0, [&] {
    // max() without grouping gives one row even for an empty table, so there is no check for the
    // end here either.
    return m_db->execQuery("select max(faultID) from " + QuoteSqlIdentifier(layerName))
        .getIntField(0);
  });
}

bool FaultStore::ReadRepair(const Geo_string& layerName, std::int32_t faultId, Geo_string& state,
                            Geo_string& pictureName) {
  // In an inspection table position 3 is the photo name, which would be read as the repair state.
  if (!m_open || m_work != DefectWork::Repair) return false;
  return QuietStoreOperation(false, [&] {
    const CppSQLite3Query query =
        m_db->execQuery("select * from " + QuoteSqlIdentifier(layerName) + " where faultID = ?",
                        {std::int64_t(faultId)});
    if (query.eof()) return false;
    state = TextOf(query, kRepairResultColumn);
    pictureName = TextOf(query, PictureColumn());
    return true;
  });
}

// Maps each work layer to the features that have defects in it. A layer whose table is missing or
// empty gets no entry, so a caller finds no empty lists.
bool FaultStore::CollectFaultFeatures(std::map<Geo_string, std::vector<std::int32_t>>& features) {
  if (!m_open) return false;
  features.clear();
  std::vector<Geo_string> layers;
  m_host.GetFaultWorkspace().GetWorkLayerNames(layers);
  return StoreOperation(false, [&] {
    for (const Geo_string& layer : layers) {
      // Work layers need not have a defect table; selecting from a missing one would fail the
      // whole collection.
      if (!m_db->tableExists(Geo_ToUTF8(layer))) continue;
      std::vector<std::int32_t> ids;
      // A feature with three defects is listed once.
      for (CppSQLite3Query query =
               m_db->execQuery("select distinct featureID from " + QuoteSqlIdentifier(layer));
           !query.eof(); query.nextRow())
        ids.push_back(query.getIntField(0));
      if (!ids.empty()) features[layer] = std::move(ids);
    }
    return true;
  });
}

// A featureId of 0 stands for no current feature; `ref` is then left as it was.
bool FaultStore::GetCurrentFeature(FaultFeatureRef& ref) const {
  if (!m_open || m_current.featureId <= 0) return false;
  ref = m_current;
  ref.layerName = m_layerName;
  return true;
}

bool FaultStore::GetCurrentFeatureItf(Gis_ObjPtr<ITF_VectorFeature>& feature) const {
  if (!m_open || m_current.featureId <= 0) return false;
  feature = m_current.feature;
  return true;
}

// Attaches by m_layerName on each call, so that name must be set first. Null when the workspace
// cannot attach the layer.
Gis_ObjPtr<ITF_VectorLayerAgent> FaultStore::AttachAgent() {
  Gis_ObjPtr<ITF_VectorLayerAgent> agent;
  if (!m_host.GetFaultWorkspace().AttachLayerByName(m_layerName, agent)) return nullptr;
  return agent;
}

Gis_ObjPtr<ITF_VectorFeature> FaultStore::GetFeature(int id) {
  const Gis_ObjPtr<ITF_VectorLayerAgent> agent = AttachAgent();
  if (!agent) return nullptr;
  return TakeOut<ITF_VectorFeature>([&](ITF_VectorFeature** out) { agent->GetFeature(id, out); });
}

// A null feature clears the selection to id 0.
void FaultStore::SetCurrent(Gis_ObjPtr<ITF_VectorFeature> feature) {
  m_current.layerName = m_layerName;
  // Has to be read before the move on the next line, which leaves `feature` empty.
  m_current.featureId = feature ? std::int32_t(feature->GetId()) : 0;
  m_current.feature = std::move(feature);
}

// Takes the number after the last opening bracket, so a name may contain brackets itself:
// "A(2)(47)" loses its closing bracket, is cut at the last "(" and gives 47. A label without "("
// gives 0, which SelectListedFeature refuses.
long FaultStore::ListedFeatureId(const Geo_string& label) {
  std::wstring text = label;
  while (!text.empty() && text.back() == L')') text.pop_back();
  const std::size_t open = text.rfind(L'(');
  if (open == std::wstring::npos) return 0;
  return Geo_TextToLong(std::wstring_view(text).substr(open + 1));
}

bool FaultStore::SelectListedFeature(const Geo_string& label) {
  if (!m_open) return false;
  const long id = ListedFeatureId(label);
  // Checked while still a long, as the id is narrowed to int on the next line.
  if (id <= 0 || id > INT32_MAX) return false;
  Gis_ObjPtr<ITF_VectorFeature> feature = GetFeature(int(id));
  if (!feature) return false;
  // Done only once the feature was found, so a failed choice keeps the earlier current feature,
  // and before the zoom, so the store already names the new one when the host is called.
  SetCurrent(feature);
  m_host.ZoomToFaultFeature(feature.get());
  return true;
}

// Makes the first selected feature current and shows its distance from the GPS position as a list
// of one entry. Further selected features are not read.
bool FaultStore::BuildDistanceList() {
  const Gis_ObjPtr<ITF_VectorLayerAgent> agent = m_open ? AttachAgent() : nullptr;
  if (!agent) return false;
  const Gis_ObjPtr<ITF_IntArray> ids =
      TakeOut<ITF_IntArray>([&](ITF_IntArray** out) { agent->GetSelectedIds(out); });
  int id = 0;
  if (!ids || ids->GetCount() == 0 || !ids->GetAt(0, &id)) return false;
  Gis_ObjPtr<ITF_VectorFeature> feature = GetFeature(id);
  if (!feature) return false;
  SetCurrent(feature);
  CWorkspaceMgr& workspace = m_host.GetFaultWorkspace();
  Gis_PointXYZ position{};
  Geo_string entry;
  // A missing position is not a failure: the feature is already current, and its entry reads "not
  // located" instead of giving a distance.
  if (!workspace.HasGpsFix() || !workspace.GetGpsMapPosition(position.x, position.y, position.z)) {
    entry.format(L"%d:未定位", m_current.featureId);
  } else {
    const double metres = m_host.DistanceToFeature(position, feature.get());
    // For feature 12, 850 metres gives "12:850.00m", exactly 1000 still gives "12:1000.00m", and
    // 1500 gives "12:1.50km".
    if (metres <= kMetreFormLimit)
      entry.format(L"%d:%.2fm", m_current.featureId, metres);
    else
      entry.format(L"%d:%.2fkm", m_current.featureId, metres * 0.001);
  }
  m_host.ShowDistanceList({entry});
  return true;
}
