// The control-point database "ctrPoints.cpt":
//
//   ControlPointsTable(PointName text, p_x double, p_y double, p_h double,
//                      wgs_b double, wgs_l double, wgs_h double)
//       one row per point, in the order added: the name as the bytes of
//       the system code page (GBK); the target north (p_x, the record's
//       `north`) and east (p_y, its `east`), rounded to 9 decimals, and the
//       target height, to 3; the WGS 84 latitude and longitude as packed
//       ddd.mmss, to 9 decimals, and the ellipsoidal height, to 3.
//
// No key, index or constraint: a name may stand on several rows, and the
// operations by name act on all of them.

#include "settings/xml_file.h"
#include "stores/cpp_sqlite3_transaction.h"
#include "stores/spatial_ref_db.h"
#include "stores/store_operation.h"
#include "stores/store_table.h"
#include "stores/stored_decimals.h"

namespace {

const char kTable[] = "ControlPointsTable";
const char kCreate[] =
    "create table ControlPointsTable(PointName text,p_x double,p_y double,p_h double,"
    "wgs_b double,wgs_l double,wgs_h double)";

constexpr int kPlaces = 9;        // coordinates and packed angles
constexpr int kHeightPlaces = 3;  // both heights

// Throws CppSQLite3Exception.
void InsertControlPoint(CppSQLite3DB& db, const std::string& name, const ControlPoint& point) {
  db.execDML(
      "insert into ControlPointsTable(PointName,p_x,p_y,p_h,wgs_b,wgs_l,wgs_h) "
      "values(?,?,?,?,?,?,?)",
      {name, RoundedToDecimals(point.north, kPlaces), RoundedToDecimals(point.east, kPlaces),
       RoundedToDecimals(point.h, kHeightPlaces), RoundedToDecimals(point.B, kPlaces),
       RoundedToDecimals(point.L, kPlaces), RoundedToDecimals(point.H, kHeightPlaces)});
}

}  // namespace

bool CSpatialRefDB::OpenControlPoints() {
  return StoreOperation(false, [&] {
    OpenStoreTable(m_controlPoints, L"ctrPoints.cpt", kTable, kCreate);
    return true;
  });
}

bool CSpatialRefDB::AddControlPoint(const ControlPoint& point) {
  std::string name;
  if (!m_open || !XmlToCodePage(point.name, name)) return false;
  return StoreOperation(false, [&] {
    InsertControlPoint(m_controlPoints, name, point);
    return true;
  });
}

bool CSpatialRefDB::UpdateControlPoint(const Geo_string& oldName, const ControlPoint& point) {
  std::string oldBytes, name;
  if (!m_open || !XmlToCodePage(oldName, oldBytes) || !XmlToCodePage(point.name, name))
    return false;
  return StoreOperation(false, [&] {
    CppSQLite3Transaction transaction(m_controlPoints);
    m_controlPoints.execDML("delete from ControlPointsTable where PointName=?", {oldBytes});
    InsertControlPoint(m_controlPoints, name, point);
    transaction.commit();
    return true;
  });
}

bool CSpatialRefDB::RemoveControlPoint(const Geo_string& name) {
  std::string bytes;
  if (!m_open || !XmlToCodePage(name, bytes)) return false;
  return StoreOperation(false, [&] {
    m_controlPoints.execDML("delete from ControlPointsTable where PointName=?", {bytes});
    return true;
  });
}

bool CSpatialRefDB::ListControlPoints(std::vector<ControlPoint>& list) {
  if (!m_open) return false;
  return QuietStoreOperation(false, [&] {
    EnsureStoreTable(m_controlPoints, kTable, kCreate);
    for (CppSQLite3Query row = m_controlPoints.execQuery("select * from ControlPointsTable");
         !row.eof(); row.nextRow()) {
      ControlPoint point;
      point.name = Geo_string(row.getStringField(0));
      point.north = row.getFloatField(1);
      point.east = row.getFloatField(2);
      point.h = row.getFloatField(3);
      point.B = row.getFloatField(4);
      point.L = row.getFloatField(5);
      point.H = row.getFloatField(6);
      list.push_back(std::move(point));
    }
    return true;
  });
}
