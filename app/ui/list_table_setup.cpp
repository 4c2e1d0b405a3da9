/*
 * Applies the shared selection, editing and row-height settings to any table view.
 */
#include "ui/list_table_setup.h"

#include <QHeaderView>
#include <QTableView>

void SetUpListTable(QTableView& table) {
  table.verticalHeader()->hide();
  table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A 16-pixel font line gives 20-pixel rows; CListCtrlCl::SetRowHeight replaces this later.
  table.verticalHeader()->setDefaultSectionSize(table.fontMetrics().height() + 4);
  table.setSelectionBehavior(QAbstractItemView::SelectRows);
  table.setSelectionMode(QAbstractItemView::SingleSelection);
  table.setEditTriggers(QAbstractItemView::NoEditTriggers);
  table.setShowGrid(false);
  table.setWordWrap(false);
}
