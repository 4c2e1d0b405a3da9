// The control points of the store "ctrPoints.cpt", in the table of
// control_points_table.h, north and east to 9 decimals. The operations by
// name act on every row of that name.

#include "settings/xml_file.h"
#include "stores/control_points_table.h"
#include "stores/cpp_sqlite3_transaction.h"
#include "stores/spatial_ref_db.h"
#include "stores/store_operation.h"
#include "stores/store_table.h"

namespace {

constexpr int kPlanePlaces = 9;

}  // namespace

// m_open is not tested here, since Open sets it from this result.
bool CSpatialRefDB::OpenControlPoints() {
  return StoreOperation(false, [&] {
    OpenStoreTable(m_controlPoints, L"ctrPoints.cpt", kControlPointsTable,
                   kCreateControlPointsTable);
    return true;
  });
}

bool CSpatialRefDB::AddControlPoint(const ControlPoint& point) {
  std::string name;
  // A name without a code-page form ends here with false and no message box; only a database error
  // below shows one.
  if (!m_open || !XmlToCodePage(point.name, name)) return false;
  return StoreOperation(false, [&] {
    InsertControlPointRow(m_controlPoints, name, point, kPlanePlaces);
    return true;
  });
}

bool CSpatialRefDB::UpdateControlPoint(const Geo_string& oldName, const ControlPoint& point) {
  std::string oldBytes, name;
  if (!m_open || !XmlToCodePage(oldName, oldBytes) || !XmlToCodePage(point.name, name))
    return false;
  return StoreOperation(false, [&] {
    // Covers the delete and the insert: when the insert throws, the transaction ends without its
    // commit and the deleted points are kept.
    CppSQLite3Transaction transaction(m_controlPoints);
    // Three points of the old name become one; when none matches, the record is still added.
    m_controlPoints.execDML("delete from ControlPointsTable where PointName=?", {oldBytes});
    InsertControlPointRow(m_controlPoints, name, point, kPlanePlaces);
    transaction.commit();
    return true;
  });
}

bool CSpatialRefDB::RemoveControlPoint(const Geo_string& name) {
  std::string bytes;
  if (!m_open || !XmlToCodePage(name, bytes)) return false;
  return StoreOperation(false, [&] {
    // A name that matches no row is no error, so the answer is true then too.
    m_controlPoints.execDML("delete from ControlPointsTable where PointName=?", {bytes});
    return true;
  });
}

bool CSpatialRefDB::ListControlPoints(std::vector<ControlPoint>& list) {
  if (!m_open) return false;
  return QuietStoreOperation(false, [&] {
    // A missing table is made anew, so the list gains nothing and the answer is true instead of a
    // failed query.
    EnsureStoreTable(m_controlPoints, kControlPointsTable, kCreateControlPointsTable);
    for (CppSQLite3Query row = m_controlPoints.execQuery("select * from ControlPointsTable");
         !row.eof(); row.nextRow()) {
      // Columns are read by position, so the table's column order must match these indexes.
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
