// The waypoint file: text in the system code page, or UTF-16 after a
// byte-order mark; lines cut at CR and LF, empty ones dropped. The first
// line is a title and is skipped whatever it holds; every further line is
// "name,x,y", fields cut at every "," (no quoting), fields after the third
// ignored. x and y are decimal numbers: WGS 84 longitude and latitude, or
// the project's plane coordinates in the order the workspace's PlaneToGeo
// takes them.

#include <charconv>
#include <cmath>

#include "geo_file.h"
#include "geo_message_box.h"
#include "geo_path.h"
#include "geo_split_lines.h"
#include "navi_point_db.h"
#include "workspace_mgr.h"

namespace {

// The field's number, blanks around it allowed; false for a field that is
// anything else, or not finite: such a line is no position.
bool FieldNumber(const Geo_string& field, double& value) {
  Geo_string text = field;
  text.trim(L" \t");
  std::string ascii;
  for (const wchar_t c : text) {
    if (c <= 0 || c > 0x7F) return false;
    ascii.push_back(static_cast<char>(c));
  }
  const char* first = ascii.data();
  const char* const last = first + ascii.size();
  // from_chars takes a minus sign only.
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') return false;
  }
  const auto [end, error] = std::from_chars(first, last, value);
  return first != last && error == std::errc() && end == last && std::isfinite(value);
}

}  // namespace

bool CNaviPointDB::ParseCsvLine(const Geo_string& line, NaviPoint& point) {
  std::vector<Geo_string> fields;
  line.split(fields, L",");
  if (fields.size() < 3) return false;
  NaviPoint parsed;
  parsed.name = fields[0];
  if (!FieldNumber(fields[1], parsed.x) || !FieldNumber(fields[2], parsed.y)) return false;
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
