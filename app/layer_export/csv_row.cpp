/*
 * Appends to a string the caller owns, so rows and cells build up in one buffer; commas go only
 * between cells, and quoting is decided cell by cell.
 */
#include "layer_export/csv_row.h"

void AppendCsvCell(std::string& line, const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    line += text;
    return;
  }
  line += '"';
  // For example, a"b comes out as "a""b".
  for (const char c : text) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

void AppendCsvLine(std::string& out, const std::vector<std::string>& cells,
                   bool dropTrailingEmpty) {
  std::size_t count = cells.size();
  while (dropTrailingEmpty && count > 0 && cells[count - 1].empty()) --count;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    AppendCsvCell(out, cells[i]);
  }
  out += '\n';
}
