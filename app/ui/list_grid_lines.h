#pragma once
// The platform list's grid: a line under every row and right of every
// column, in the button-face colour.

#include <QTableView>

#include "gdi/gdi.h"

// `rowHeight` is the list's item height; the lines go on below the last row.
void DrawListGridLines(HDC dc, const QTableView& view, const RECT& client, int rowHeight);
