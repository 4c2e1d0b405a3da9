#pragma once
// What every list of the program shares as a Qt table: rows of one fixed
// height (a line of the list's font and a little air, until the owner sets
// one), selected whole and one at a time, no row header, no grid of Qt's
// own, no wrapping, and no editing started by Qt.

class QTableView;

void SetUpListTable(QTableView& table);
