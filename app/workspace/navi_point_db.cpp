// The waypoint database "naviPoints.npt":
//
//   NaviPointsTable(PointName text, x double, y double, ID int)
//       one row per waypoint, in the order added: the name as the bytes
//       of the system code page (GBK), WGS 84 longitude x and latitude y in
//       degrees (9 decimals as inserted, 6 as updated), and the id, 1 + the
//       largest id present when the row was inserted.
//
// No key, index or constraint: insert and update look the name up before
// they write.

#include "workspace/navi_point_db.h"

#include "settings/xml_file.h"
#include "stores/store_operation.h"
#include "stores/store_table.h"
#include "stores/stored_decimals.h"

namespace {

const char kTable[] = "NaviPointsTable";

constexpr int kInsertPlaces = 9;
constexpr int kUpdatePlaces = 6;

// The row's columns in the order "select ID,PointName,x,y" gives them.
NaviPoint PointOf(const CppSQLite3Query& row) {
  NaviPoint point;
  point.ID = row.getIntField(0);
  point.name = Geo_string(row.getStringField(1));
  point.x = row.getFloatField(2);
  point.y = row.getFloatField(3);
  return point;
}

}  // namespace

CNaviPointDB::CNaviPointDB() { Open(); }

bool CNaviPointDB::Open() {
  m_open = QuietStoreOperation(false, [&] {
    OpenStoreTable(m_db, L"naviPoints.npt", kTable,
                   "create table NaviPointsTable(PointName text,x double,y double,ID int)");
    return true;
  });
  return m_open;
}

bool CNaviPointDB::SetWorkspace(CWorkspaceMgr* workspace) {
  m_workspace = workspace;
  return workspace != nullptr;
}

int CNaviPointDB::InsertPoint(const Geo_string& name, double x, double y) {
  std::string bytes;
  if (!m_open || !XmlToCodePage(name, bytes)) return kInsertFailed;
  return StoreOperation<int>(kInsertFailed, [&] {
    if (!m_db.execQuery("select ID from NaviPointsTable where PointName=?", {bytes}).eof())
      return kNameTaken;
    const std::int64_t id = ReadMaxId() + 1;
    m_db.execDML(
        "insert into NaviPointsTable(PointName,x,y,ID) values(?,?,?,?)",
        {bytes, RoundedToDecimals(x, kInsertPlaces), RoundedToDecimals(y, kInsertPlaces), id});
    return kInserted;
  });
}

bool CNaviPointDB::UpdatePoint(std::int32_t id, const Geo_string& name, double x, double y) {
  std::string bytes;
  if (!m_open || !XmlToCodePage(name, bytes)) return false;
  return StoreOperation(false, [&] {
    if (!m_db.execQuery("select ID from NaviPointsTable where PointName=? and ID<>?",
                        {bytes, std::int64_t{id}})
             .eof())
      return false;
    m_db.execDML("update NaviPointsTable set PointName=?,x=?,y=? where ID=?",
                 {bytes, RoundedToDecimals(x, kUpdatePlaces), RoundedToDecimals(y, kUpdatePlaces),
                  std::int64_t{id}});
    return true;
  });
}

bool CNaviPointDB::DeletePoint(const Geo_string& name) {
  std::string bytes;
  if (!m_open || !XmlToCodePage(name, bytes)) return false;
  return QuietStoreOperation(false, [&] {
    m_db.execDML("delete from NaviPointsTable where PointName=?", {bytes});
    return true;
  });
}

bool CNaviPointDB::DeleteAll() {
  if (!m_open) return false;
  return StoreOperation(false, [&] {
    m_db.execDML("delete from NaviPointsTable");
    return true;
  });
}

int CNaviPointDB::ReadMaxId() {
  if (!m_db.tableExists(kTable)) return 0;
  // max() of no rows is null, which reads as 0.
  return m_db.execQuery("select max(ID) from NaviPointsTable").getIntField(0);
}

int CNaviPointDB::MaxId() {
  if (!m_open) return 0;
  return StoreOperation(0, [&] { return ReadMaxId(); });
}

bool CNaviPointDB::FindPoint(const Geo_string& name, NaviPoint& point) {
  std::string bytes;
  if (!m_open || !XmlToCodePage(name, bytes)) return false;
  return StoreOperation(false, [&] {
    const CppSQLite3Query row =
        m_db.execQuery("select ID,PointName,x,y from NaviPointsTable where PointName=?", {bytes});
    if (row.eof()) return false;
    point = PointOf(row);
    return true;
  });
}

int CNaviPointDB::FindPointId(const Geo_string& name) {
  std::string bytes;
  if (!m_open || !XmlToCodePage(name, bytes)) return -1;
  return QuietStoreOperation(-1, [&] {
    const CppSQLite3Query row =
        m_db.execQuery("select ID from NaviPointsTable where PointName=?", {bytes});
    return row.eof() ? -1 : row.getIntField(0);
  });
}

int CNaviPointDB::LoadAll(std::vector<NaviPoint>& list) {
  if (!m_open) return 0;
  // After an error the rows read before it stay, and are counted.
  int count = 0;
  StoreOperation(false, [&] {
    for (CppSQLite3Query row = m_db.execQuery("select ID,PointName,x,y from NaviPointsTable");
         !row.eof(); row.nextRow()) {
      list.push_back(PointOf(row));
      ++count;
    }
    return true;
  });
  return count;
}

bool CNaviPointDB::GetTarget(int position, NaviTarget& target) const {
  if (position < 0 || position >= TargetCount()) return false;
  target = m_targets[static_cast<std::size_t>(position)];
  return true;
}

bool CNaviPointDB::MarkTargetReached(int position) {
  if (position < 0 || position >= TargetCount()) return false;
  m_targets[static_cast<std::size_t>(position)].reached = 1;
  return true;
}

void CNaviPointDB::ClearTarget() {
  m_targets.clear();
  m_naviMode = 0;
  m_navigating = false;
}
