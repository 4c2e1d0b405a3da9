#include "csv_row.h"

Geo_string CsvCell(const Geo_string& text) {
  if (text.find_first_of(L",\"\r\n") == Geo_string::npos) return text;
  Geo_string quoted = L"\"";
  for (const wchar_t c : text) {
    if (c == L'"') quoted += L'"';
    quoted += c;
  }
  quoted += L'"';
  return quoted;
}

Geo_string CsvLine(const std::vector<Geo_string>& cells, bool dropTrailingEmpty) {
  std::size_t count = cells.size();
  while (dropTrailingEmpty && count > 0 && cells[count - 1].empty()) --count;
  Geo_string line;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) line += L',';
    line += CsvCell(cells[i]);
  }
  return line;
}
