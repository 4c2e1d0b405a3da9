/*
 * Writes one cell's text, changing the item already there so that its other data stays, or making
 * one that the table then owns.
 */
#include "ui/table_cell_text.h"

bool PutCellText(QTableWidget& list, int row, int column, const wchar_t* text) {
  if (row < 0 || row >= list.rowCount() || column < 0 || column >= list.columnCount()) {
    return false;
  }
  const QString value = QString::fromWCharArray(text);
  if (QTableWidgetItem* cell = list.item(row, column)) {
    cell->setText(value);
  } else {
    list.setItem(row, column, new QTableWidgetItem(value));
  }
  return true;
}
