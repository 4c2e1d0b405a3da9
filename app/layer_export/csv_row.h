#pragma once
// Rows of cells as CSV lines (RFC 4180): a cell holding a comma, a quote or
// a line break is quoted, its quotes doubled, so that it stays one cell
// for any reader; other cells are written as they are.
//
// Cells are bytes in the system code page (GBK), whose second bytes never
// take the value of a comma, a quote or a line break.

#include <string>
#include <vector>

// Appends the cell as it stands in a line.
void AppendCsvCell(std::string& line, const std::string& text);
// Appends the cells joined with "," and a line break; with
// `dropTrailingEmpty`, empty cells at the end are left out (a quoted cell
// is never empty).
void AppendCsvLine(std::string& out, const std::vector<std::string>& cells, bool dropTrailingEmpty);
