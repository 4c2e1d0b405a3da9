// The list's check column: one state per row, 0 unchecked, 1 checked, any
// other value a greyed box; a row of state -1 ignores taps.
#include <QMouseEvent>

#include "gdi/owner_draw.h"
#include "gdi/select_guard.h"
#include "resources/resource_ids.h"
#include "resources/resource_loader.h"
#include "ui/list_ctrl_cl.h"
#include "ui/screen_metrics.h"

namespace {

constexpr COLORREF kBoxFrame = RGB(87, 146, 211);

void DrawCheckMark(HDC dc, const RECT& box, bool hiRes) {
  HBITMAP mark = LoadBitmap(ProgramInstance(), hiRes ? IDB_CHECK_MARK_HIRES : IDB_CHECK_MARK);
  if (!mark) return;
  BITMAP size{};
  GetObject(mark, sizeof(size), &size);
  HDC source = CreateCompatibleDC(dc);
  {
    // The inner block ends the guard's life before DeleteDC and DeleteObject run; by GDI's rules a
    // bitmap must not be deleted while it is still selected into a DC.
    SelectGuard selected(source, mark);
    const int x = hiRes ? box.left + 6 : box.left + 2, y = hiRes ? box.top + 8 : box.top + 2;
    BitBlt(dc, x, y, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
  }
  DeleteDC(source);
  DeleteObject(mark);
}

}  // namespace

// There can be fewer states than rows, since InsertItem adds one only while m_checkColumn is on;
// the size test keeps the lookups that follow inside the vector.
bool CListCtrlCl::HasCheckState(int row) const {
  return m_checkColumn && row >= 0 && row < rowCount() && size_t(row) < m_checkStates.size();
}

BOOL CListCtrlCl::SetCheckState(int row, int16_t state) {
  if (!HasCheckState(row)) return FALSE;
  m_checkStates[size_t(row)] = state;
  viewport()->update(visualRect(model()->index(row, 0)));
  return TRUE;
}

// FALSE comes back both for a refused row and for a successful uncheck, so it does not tell
// failure apart.
BOOL CListCtrlCl::SetCheck(int row, BOOL checked) {
  if (!SetCheckState(row, checked ? 1 : 0)) return FALSE;
  return checked ? TRUE : FALSE;
}

BOOL CListCtrlCl::GetCheck(int row) const {
  return HasCheckState(row) && m_checkStates[size_t(row)] == 1;
}

BOOL CListCtrlCl::SetCheckExclusive(int& row, int16_t state) {
  if (!HasCheckState(row)) return FALSE;
  // Going through SetCheckState repaints the box of each row it clears; rows already at 0 are left
  // alone.
  for (size_t r = 0; r < m_checkStates.size(); ++r) {
    if (int(r) != row && m_checkStates[r] != 0) SetCheckState(int(r), 0);
  }
  return SetCheckState(row, state);
}

int CListCtrlCl::ClickRadioCheck(int row) {
  if (!HasCheckState(row) || m_checkStates[size_t(row)] == -1) return -1;
  // Sets 1 whatever the state was, so a tap on the checked row cannot leave the list without a
  // choice.
  SetCheckExclusive(row, 1);
  return 1;
}

int CListCtrlCl::ToggleCheck(int row) {
  if (!HasCheckState(row) || m_checkStates[size_t(row)] == -1) return -1;
  // 0 becomes 1 and any other state becomes 0: a greyed 2 takes two taps to be checked.
  const int16_t state = m_checkStates[size_t(row)] == 0 ? 1 : 0;
  SetCheckState(row, state);
  return state;
}

RECT CListCtrlCl::CheckBoxRect(int row) const {
  const QRect label = visualRect(model()->index(row, 0));
  RECT box{label.left(), label.top() + 2, label.left() + 13, label.top() + label.height() - 2};
  // A 38-pixel row gives a box 34 high, so it is made 34 wide instead of 13.
  if (AssumedScreenHiRes()) box.right = box.left + (box.bottom - box.top);
  return box;
}

void CListCtrlCl::DrawCheckBox(HDC dc, int row) {
  if (!HasCheckState(row) || columnCount() == 0) return;
  RECT box = CheckBoxRect(row);
  FillSolidRect(dc, box, RGB(255, 255, 255));
  Draw3dRect(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, kBoxFrame,
             kBoxFrame);
  const int16_t state = m_checkStates[size_t(row)];
  if (state == 1) {
    DrawCheckMark(dc, box, AssumedScreenHiRes());
  } else if (state != 0) {
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_INACTIVE);
  }
}

void CListCtrlCl::TapCheckBox(const QPoint& at) {
  const int row = rowAt(at.y());
  if (!HasCheckState(row) || m_checkStates[size_t(row)] == -1) return;
  const RECT box = CheckBoxRect(row);
  if (at.x() < box.left || at.x() >= box.right || at.y() < box.top || at.y() >= box.bottom) return;
  if (m_multipleCheck) {
    ToggleCheck(row);
  } else {
    ClickRadioCheck(row);
  }
}

void CListCtrlCl::mousePressEvent(QMouseEvent* event) {
  // The state changes before the base class selects the row, so whatever reacts to the selection
  // already reads the new state.
  TapCheckBox(event->position().toPoint());
  QTableWidget::mousePressEvent(event);
}

// A double tap toggles the box again but does not reach the list.
void CListCtrlCl::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt delivers the second press of a quick pair as this event, not as a press; without the call
  // that tap would be lost.
  TapCheckBox(event->position().toPoint());
}
