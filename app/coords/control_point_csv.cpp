#include "coords/control_point_csv.h"

#include <array>

#include "geo_number_text.h"

namespace {

constexpr std::size_t kFields = 7;
constexpr std::array<const wchar_t*, kFields> kHeader = {L"点名",    L"目标北",  L"目标东", L"高程",
                                                         L"WGS84_B", L"WGS84_L", L"WGS84_H"};

}  // namespace

bool IsControlPointCsvHeader(const Geo_string& line) {
  std::vector<Geo_string> fields;
  line.split(fields, L",");
  if (fields.size() < kFields) return false;
  for (std::size_t i = 0; i < kFields; ++i)
    if (fields[i] != kHeader[i]) return false;
  return true;
}

CsvPointLine ReadControlPointLine(const Geo_string& line, ControlPoint& point) {
  std::vector<Geo_string> fields;
  line.split(fields, L",");
  if (fields.size() < kFields) return CsvPointLine::kShort;
  point = ControlPoint();
  point.name = fields[0];
  double* const numbers[] = {&point.north, &point.east, &point.h, &point.B, &point.L, &point.H};
  for (std::size_t i = 0; i < std::size(numbers); ++i)
    if (!Geo_FieldNumber(fields[i + 1], *numbers[i])) return CsvPointLine::kNotNumber;
  return CsvPointLine::kPoint;
}

Geo_string ControlPointCsvLine(const std::vector<Geo_string>& cells) {
  Geo_string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += L",";
    line += cells[i];
  }
  line += L"\n";
  return line;
}
