#include "coords/control_point_export.h"

#include "geo_file.h"
#include "stores/control_points_table.h"
#include "stores/cpp_sqlite3_db.h"
#include "stores/cpp_sqlite3_transaction.h"
#include "stores/store_operation.h"

bool WriteControlPointCsv(const Geo_string& path, const std::vector<Geo_string>& lines) {
  Geo_string text;
  for (const Geo_string& line : lines) text += line;
  Geo_File file;
  return file.open(path, L"wb") && file.write(text, true);
}

bool ExportControlPointsDb(const Geo_string& path, std::span<const ControlPoint> points,
                           int planeDecimals) {
  return StoreOperation(false, [&] {
    CppSQLite3DB db;
    db.open(path);
    CppSQLite3Transaction transaction(db);
    db.execDML(kCreateControlPointsTable);
    for (const ControlPoint& point : points)
      InsertControlPointRow(db, point.name.toMultiByte(), point, planeDecimals);
    transaction.commit();
    return true;
  });
}
