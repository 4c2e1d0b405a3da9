#pragma once
// How the tests work a styled list in a dialog as a user would: a tap on a
// row's text or its check box, and a tap on one of a row's buttons.

#include <QTest>

#include "dialog_driving.h"
#include "ui/ce_button_st.h"
#include "ui/list_ctrl_cl.h"

// Taps a row, then one of its buttons (0 deletes, 1 edits).
inline void RowButton(CDialog& dialog, int listId, int row, int button) {
  auto* list = Item<CListCtrlCl>(dialog, listId);
  list->SelectRow(row);
  QTest::mouseClick(list->GetRowButton(button), Qt::LeftButton);
}

// A tap on the row's text, or on its check box.
inline void TapRow(CDialog& dialog, int listId, int row, bool onBox = false) {
  auto* list = Item<CListCtrlCl>(dialog, listId);
  const QRect cell = list->visualRect(list->model()->index(row, 0));
  const QPoint at =
      onBox ? QPoint(cell.left() + 4, cell.center().y()) : cell.center() + QPoint(8, 0);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}
