#pragma once
// Column widths as shares of a list's inside, for lists whose every column
// must show without a sideways scroll: {3, 3, 2} gives three eighths,
// three eighths and a quarter. Room for a vertical scroll bar is left, and
// the last share takes what rounding leaves. Called again whenever the
// list's width changes.

#include <initializer_list>

class QTableView;

void ShareColumnWidths(QTableView& list, std::initializer_list<int> shares);
