/*
 * Appends one control point with a single insert, its numbers rounded before they are bound
 * because SQLite stores doubles as given.
 */
#include "stores/control_points_table.h"

#include "stores/stored_decimals.h"

namespace {

// Minutes and seconds take four of the places; the other five keep a second to 0.00001.
constexpr int kAnglePlaces = 9;   // packed ddd.mmss
constexpr int kHeightPlaces = 3;  // both heights

}  // namespace

void InsertControlPointRow(CppSQLite3DB& db, const std::string& name, const ControlPoint& point,
                           int planeDecimals) {
  db.execDML(
      "insert into ControlPointsTable(PointName,p_x,p_y,p_h,wgs_b,wgs_l,wgs_h) "
      "values(?,?,?,?,?,?,?)",
      {name, RoundedToDecimals(point.north, planeDecimals),
       RoundedToDecimals(point.east, planeDecimals), RoundedToDecimals(point.h, kHeightPlaces),
       RoundedToDecimals(point.B, kAnglePlaces), RoundedToDecimals(point.L, kAnglePlaces),
       RoundedToDecimals(point.H, kHeightPlaces)});
}
