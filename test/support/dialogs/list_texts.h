#pragma once
// What a styled list shows, for tests to compare with a table: a row of
// cell texts per row, and how many rows it has room for.

#include <QHeaderView>
#include <string>
#include <vector>

#include "list_ctrl_cl.h"

using ListRows = std::vector<std::vector<std::wstring>>;

inline ListRows ListTexts(const CListCtrlCl& list) {
  ListRows rows;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    rows.emplace_back();
    for (int column = 0; column < list.GetColumnCount(); ++column)
      rows.back().push_back(list.GetItemText(row, column));
  }
  return rows;
}

// The rows the list shows whole below its header.
inline int WholeRowsShown(const CListCtrlCl& list) {
  return list.viewport()->height() / list.verticalHeader()->defaultSectionSize();
}
