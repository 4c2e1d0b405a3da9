/*
 * Paints one-pixel lines on the last pixel of each column and row: columns 50 and 30 wide from 0
 * get lines at 49 and 79.
 */
#include "ui/list_grid_lines.h"

#include <algorithm>

#include "gdi/owner_draw.h"

void DrawListGridLines(HDC dc, const QTableView& view, const RECT& client, int rowHeight) {
  const COLORREF grid = GetSysColor(COLOR_BTNFACE);
  const int columns = view.model()->columnCount();
  const int left = columns ? view.columnViewportPosition(0) : 0;
  int right = left;
  for (int c = 0; c < columns; ++c) {
    right += view.columnWidth(c);
    FillSolidRect(dc, RECT{right - 1, client.top, right, client.bottom}, grid);
  }
  int y = view.rowViewportPosition(std::max(view.rowAt(client.top), 0));
  // `rowHeight` must be above 0, or y would never reach the bottom.
  for (; y < client.bottom; y += rowHeight) {
    FillSolidRect(dc, RECT{left, y + rowHeight - 1, right, y + rowHeight}, grid);
  }
}
