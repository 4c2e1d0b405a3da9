#include "coords/control_point_export.h"

#include "geo_file.h"
#include "stores/cpp_sqlite3_db.h"
#include "stores/cpp_sqlite3_transaction.h"
#include "stores/store_operation.h"
#include "stores/stored_decimals.h"

namespace {

constexpr int kAnglePlaces = 9;
constexpr int kHeightPlaces = 3;

}  // namespace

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
    db.execDML(
        "create table ControlPointsTable(PointName text,p_x double,p_y double,p_h double,"
        "wgs_b double,wgs_l double,wgs_h double)");
    for (const ControlPoint& point : points) {
      db.execDML(
          "insert into ControlPointsTable(PointName,p_x,p_y,p_h,wgs_b,wgs_l,wgs_h) "
          "values(?,?,?,?,?,?,?)",
          {point.name.toMultiByte(), RoundedToDecimals(point.north, planeDecimals),
           RoundedToDecimals(point.east, planeDecimals), RoundedToDecimals(point.h, kHeightPlaces),
           RoundedToDecimals(point.B, kAnglePlaces), RoundedToDecimals(point.L, kAnglePlaces),
           RoundedToDecimals(point.H, kHeightPlaces)});
    }
    transaction.commit();
    return true;
  });
}
