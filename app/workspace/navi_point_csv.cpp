// The waypoint file: text in the system code page, or UTF-16 after a
// byte-order mark; lines cut at CR and LF, empty ones dropped. The first
// line is a title and is skipped whatever it holds; every further line is
// "name,x,y", fields cut at every "," (no quoting), fields after the third
// ignored. x and y are decimal numbers: WGS 84 longitude and latitude, or
// the project's plane coordinates in the order the workspace's PlaneToGeo
// takes them.

#include "geo_file.h"
#include "geo_message_box.h"
#include "geo_number_text.h"
#include "geo_path.h"
#include "geo_split_lines.h"
#include "workspace/navi_point_db.h"
#include "workspace/workspace_mgr.h"

bool CNaviPointDB::ParseCsvLine(const Geo_string& line, NaviPoint& point) {
  std::vector<Geo_string> fields;
  line.split(fields, L",");
  if (fields.size() < 3) return false;
  NaviPoint parsed;
  parsed.name = fields[0];
  if (!Geo_FieldNumber(fields[1], parsed.x) || !Geo_FieldNumber(fields[2], parsed.y)) return false;
  point = parsed;
  return true;
}

bool CNaviPointDB::ImportCsv(const Geo_string& path, bool wgs84) {
  if (m_workspace != nullptr && m_workspace->IsProjected() == 0) {
    Geo_MessageBox(L"当前系统没有设置参数，只能导入84大地坐标！", nullptr, MB_OK);
  }
  if (Geo_GetExtension(path) != L"csv") return true;
  Geo_File file;
  Geo_string text;
  if (!file.open(path, L"rb") || !file.readAll(text)) return false;
  std::vector<Geo_string> lines;
  Geo_SplitLines(lines, text);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    NaviPoint point;
    if (!ParseCsvLine(lines[i], point)) continue;
    // A name that is taken, or a point that fails, is skipped.
    if (wgs84) {
      InsertPoint(point.name, point.x, point.y);
    } else {
      AddPointPlane(point.name, point.x, point.y);
    }
  }
  return true;
}
