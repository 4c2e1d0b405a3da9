#pragma once
// The control points' CSV text, read by the import and written by the
// export of the calibration page: fields cut at every "," with no quoting,
// so a name can hold no comma. The import wants the header line
//   点名,目标北,目标东,高程,WGS84_B,WGS84_L,WGS84_H
// first (more fields after these are allowed), then one point a line:
// name, target north, east and height, then WGS 84 latitude and longitude
// as packed ddd.mmss and the ellipsoidal height. The export writes the
// point lines alone, as the list shows them.

#include <vector>

#include "geo_string.h"
#include "geodesy/control_point.h"

// The header of an import file; what the user is told otherwise.
bool IsControlPointCsvHeader(const Geo_string& line);
inline constexpr const wchar_t* kControlPointCsvFormat =
    L"请检查文件格式:\n[点名,目标北,目标东,高程,WGS84_B,WGS84_L,WGS84_H]";

enum class CsvPointLine {
  kPoint,      // a point, from the first seven fields
  kShort,      // fewer than seven fields: no point, nothing to tell
  kNotNumber,  // a number field holds something else; `point` has the name
};
CsvPointLine ReadControlPointLine(const Geo_string& line, ControlPoint& point);

// A line of the export: the cells joined by "," and ended by "\n".
Geo_string ControlPointCsvLine(const std::vector<Geo_string>& cells);
