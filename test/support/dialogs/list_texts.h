#pragma once
// What a styled list shows, for tests to compare with a table: a row of
// cell texts per row, how many rows it has room for and which columns it
// cuts at its edge.

#include <QHeaderView>
#include <string>
#include <vector>

#include "ui/list_ctrl_cl.h"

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

// The columns reaching past the right edge of what the list shows, wholly
// or in part: those only a sideways scroll brings in.
inline std::vector<int> ColumnsPastTheEdge(const CListCtrlCl& list) {
  std::vector<int> past;
  const QHeaderView* header = list.horizontalHeader();
  for (int column = 0; column < list.GetColumnCount(); ++column)
    if (!header->isSectionHidden(column) && header->sectionSize(column) > 0 &&
        header->sectionPosition(column) + header->sectionSize(column) > list.viewport()->width())
      past.push_back(column);
  return past;
}
