/*
 * Builds one CSV line without a line end, quoting each cell before the commas go in.
 */
#include "csv_row.h"

std::string CsvCell(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string CsvLine(const std::vector<std::string>& cells, bool dropTrailingEmpty) {
  // Only the run at the end goes: a, empty, b, empty gives "a,,b".
  std::size_t count = cells.size();
  while (dropTrailingEmpty && count > 0 && cells[count - 1].empty()) --count;
  std::string line;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) line += ',';
    line += CsvCell(cells[i]);
  }
  return line;
}
