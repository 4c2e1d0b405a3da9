#pragma once
// The table of control points, in the control-point store "ctrPoints.cpt"
// (spatial_ref_db.h) and in the databases the coordinate dialogs export:
//
//   ControlPointsTable(PointName text, p_x double, p_y double, p_h double,
//                      wgs_b double, wgs_l double, wgs_h double)
//       one row per point, in the order added: the name as the bytes of
//       the system code page (GBK); the target north (p_x, the record's
//       `north`) and east (p_y, its `east`), and the target height, to 3
//       decimals; the WGS 84 latitude and longitude as packed ddd.mmss, to
//       9 decimals, and the ellipsoidal height, to 3.
//
// No key, index or constraint: a name may stand on several rows.

#include <string>

#include "geodesy/control_point.h"
#include "stores/cpp_sqlite3_db.h"

inline constexpr char kControlPointsTable[] = "ControlPointsTable";
inline constexpr char kCreateControlPointsTable[] =
    "create table ControlPointsTable(PointName text,p_x double,p_y double,p_h double,"
    "wgs_b double,wgs_l double,wgs_h double)";

// Appends the point's row under the name bytes given, north and east
// rounded to `planeDecimals`. Throws CppSQLite3Exception.
void InsertControlPointRow(CppSQLite3DB& db, const std::string& name, const ControlPoint& point,
                           int planeDecimals);
