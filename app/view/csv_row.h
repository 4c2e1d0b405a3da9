#pragma once
// Rows of cells as CSV lines (RFC 4180): a cell holding a comma, a quote or
// a line break is quoted, its quotes doubled, so that it stays one cell
// for any reader; other cells are written as they are.

#include <vector>

#include "geo_string.h"

// The cell as it stands in a line.
Geo_string CsvCell(const Geo_string& text);
// The cells joined with ","; with `dropTrailingEmpty`, empty cells at the
// end are left out (a quoted cell is never empty).
Geo_string CsvLine(const std::vector<Geo_string>& cells, bool dropTrailingEmpty);
