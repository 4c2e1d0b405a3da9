// The rich list's input: taps that open the cell editors, the end of an
// edit, keys, and the header's clicks and dividers.
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "ui/combo_in_place.h"
#include "ui/date_time_in_place.h"
#include "ui/edit_in_place.h"
#include "ui/owner_drawn.h"
#include "ui/rich_list_ctrl.h"
#include "ui/sort_header_ctrl.h"
#include "win/window_messages.h"

namespace {

// The choice list shows at most this many choices below its edit line.
constexpr int kMaxVisibleChoices = 10;
// A column narrower than this gets no choice list.
constexpr int kMinChoiceColumnWidth = 10;

bool Holds(const std::vector<int>& items, int item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

LRESULT CRichListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_RICHLIST_EDITOROPEN) {
    // Kept until the next such message; DeselectAfterEditor reads it once Show has returned.
    m_rowDeselect = lParam ? TRUE : FALSE;
    return 0;
  }
  if (message == WM_NOTIFY) {
    const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
    // Only the common header may be read before the code is known: other notifications carry other
    // structures behind it.
    if (info->hdr.code == LVN_ENDLABELEDIT) OnEndLabelEdit(*info);
    return 0;
  }
  return CWindowMessages::WindowProc(message, wParam, lParam);
}

void CRichListCtrl::mousePressEvent(QMouseEvent* event) {
  // Comes before the tap is matched to a cell, so a tap on the empty area closes the choice list
  // too.
  if (CComboInPlace* combo = CComboInPlace::Existing(); combo && combo->GetWindow()) {
    combo->Close();
  }
  const QPoint at = event->position().toPoint();
  const int row = rowAt(at.y()), column = columnAt(at.x());
  // The base class never sees a tap outside the cells, so the selection stays as it is.
  if (row < 0 || column < 0) return;
  QTableWidget::mousePressEvent(event);
  if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) return;
  // Tested after the base class handled the press, which may itself have made this row the current
  // one; a first tap on a row can therefore open an editor.
  if (currentIndex().row() == row && (m_style & LVS_EDITLABELS)) EditCell(row, column);
}

void CRichListCtrl::EditCell(int row, int column) {
  const bool readOnly = Holds(m_readOnlyColumns, column);
  if (Holds(m_choiceRows, row)) {
    if (!readOnly) OpenChoiceList(row, column);
    return;
  }
  if (Holds(m_dateColumns, column)) {
    CDateTimeCtrlInPlace::Shared().Show(kDateTimeInPlaceStyle, EditorRect(row, column), this, 0,
                                        row, column, GetItemText(row, column));
    return;
  }
  if (readOnly) return;
  CEditInPlace::Shared().Show(kEditInPlaceStyle, EditorRect(row, column), this, 0, row, column,
                              m_validChars, GetItemText(row, column));
  DeselectAfterEditor();
}

void CRichListCtrl::OpenChoiceList(int row, int column) {
  std::vector<std::wstring> choices;
  // The parent must fill the vector before it returns: the vector lives on this stack frame.
  SendMessage(NotifyWindowOf(this), WM_RICHLIST_GETCHOICES, WPARAM(row), LPARAM(&choices));
  // scrollTo may move the list sideways as well. Restoring the bar keeps only the vertical part,
  // and EditorRect then does its own horizontal scrolling.
  const int across = horizontalScrollBar()->value();
  scrollTo(model()->index(row, column));
  horizontalScrollBar()->setValue(across);
  if (columnWidth(column) < kMinChoiceColumnWidth) return;
  QRect rect = EditorRect(row, column);
  // One row more than the choices shown. With rows 20 high, 3 choices give 20 + 4 * 20 = 100, and
  // 25 choices stop at 20 + 11 * 20 = 240.
  const int shown = std::min(int(choices.size()), kMaxVisibleChoices) + 1;
  rect.setHeight(rect.height() + shown * rowHeight(row));
  const std::wstring text = GetItemText(row, column);
  CComboInPlace& combo = CComboInPlace::Shared();
  combo.Show(kComboInPlaceStyle, rect, this, 0, row, column, choices, text, -1);
  combo.SelectString(text);
  DeselectAfterEditor();
}

// In a viewport 240 wide, a column from 200 to 280 scrolls by 40 and is then shown from 160 to
// 240. A column that starts left of the viewport or beyond its right edge is scrolled until its
// left edge is at 0, as far as the bar's range allows.
QRect CRichListCtrl::EditorRect(int row, int column) {
  const int width = viewport()->width();
  const int left = columnViewportPosition(column), right = left + columnWidth(column);
  QScrollBar* bar = horizontalScrollBar();
  if (left >= 0 && left < width) {
    if (right > width) bar->setValue(bar->value() + right - width);
  } else {
    bar->setValue(bar->value() + left);
  }
  // Read again, since the scrolling above moved the column and the bar may have stopped at its
  // limit.
  const int shownLeft = columnViewportPosition(column);
  const int shownRight = std::min(shownLeft + columnWidth(column), width);
  return QRect(shownLeft, rowViewportPosition(row), shownRight - shownLeft, rowHeight(row));
}

void CRichListCtrl::DeselectAfterEditor() {
  if (!m_rowDeselect) return;
  // clear() drops the current cell along with the selection.
  selectionModel()->clear();
}

void CRichListCtrl::OnEndLabelEdit(const NMLVDISPINFO& info) {
  // cchTextMax is taken as the length of the text, not as the size of a buffer, so pszText must
  // hold that many characters.
  const std::wstring text(info.item.pszText, size_t(info.item.cchTextMax));
  // Written before the parent is told, so that the parent can already read the new text from the
  // list. A skip still armed by a header click would swallow it, which is why the editors clear
  // the flag first.
  SetItemText(info.item.iItem, info.item.iSubItem, text.c_str());
  SendMessage(NotifyWindowOf(this), WM_RICHLIST_ENDEDIT, WPARAM(ControlIdOf(this)), LPARAM(&info));
}

void CRichListCtrl::keyPressEvent(QKeyEvent* event) {
  QTableWidget::keyPressEvent(event);
  const int row = GetSelectedRow();
  // Sent after the base class has moved the selection, and for any key it gets while a row is
  // selected, even one that moved nothing.
  if (row >= 0) SendMessage(NotifyWindowOf(this), WM_RICHLIST_KEYMOVE, WPARAM(row), 0);
}

void CRichListCtrl::OnHeaderClick() {
  if (CDateTimeCtrlInPlace* picker = CDateTimeCtrlInPlace::Existing()) picker->Hide();
  // Stays armed until the next SetItemText or ClearSkipNextText, however much later that comes.
  m_skipNextText = TRUE;
  m_columnCount = columnCount();
}

bool CRichListCtrl::IsFixedWidthColumn(int column) const {
  return Holds(m_fixedWidthColumns, column);
}

// A press or double tap on the header meets the fixed-width columns with
// their dividers locked: the platform header then neither drags nor fits
// them.
bool CRichListCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_header->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
    // Set afresh at each press, so a change to m_fixedWidthColumns counts from the next press
    // without further calls. The event then goes on, and the header handles it with the new modes.
    for (int c = 0; c < m_header->count(); ++c) {
      m_header->setSectionResizeMode(
          c, IsFixedWidthColumn(c) ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
  }
  return QTableWidget::eventFilter(watched, event);
}
