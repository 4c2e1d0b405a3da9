#pragma once
// A report list's cell text as the platform list keeps it.

#include <QTableWidget>

// Sets the text of the cell, making the cell when it has none; false for a
// cell outside the list.
bool PutCellText(QTableWidget& list, int row, int column, const wchar_t* text);
