// The list's rows as the screen shows them: each row filled in the
// selected-row or the background colour, its check box, then its cells'
// texts, vertically centred, in their columns' alignments.
#include <QHeaderView>
#include <QPainter>
#include <algorithm>

#include "gdi/owner_draw.h"
#include "ui/header_ctrl_cl.h"
#include "ui/list_ctrl_cl.h"
#include "ui/list_grid_lines.h"
#include "ui/owner_drawn.h"
#include "ui/screen_metrics.h"

namespace {

// How much further right column 0's text starts beside a check box: 13, or
// 30 in high resolution; never less than the box is wide, since the high
// resolution's square box of a 38-pixel row is 34 wide and would meet the
// text.
int CheckBoxIndent(const RECT& box) {
  const int nominal = AssumedScreenHiRes() ? 30 : 13;
  return std::max(nominal, int(box.right - box.left));
}

UINT CellAlignment(const std::string& alignment, int column) {
  if (size_t(column) >= alignment.size()) return DT_LEFT;
  switch (alignment[size_t(column)]) {
    case '0':
      return DT_LEFT;
    case '2':
      return DT_RIGHT;
    default:
      return DT_CENTER;
  }
}

}  // namespace

QImage CListCtrlCl::Snapshot() {
  DrawOnImage(&m_image, viewport()->size(), font(),
              [this](HDC dc, const RECT& client) { DrawRows(dc, client); });
  return m_image;
}

void CListCtrlCl::paintEvent(QPaintEvent*) { QPainter(viewport()).drawImage(0, 0, Snapshot()); }

void CListCtrlCl::DrawRows(HDC dc, const RECT& client) {
  FillSolidRect(dc, client, m_backColour);
  SetBkMode(dc, TRANSPARENT);
  if (rowCount() == 0) return;
  const int first = std::max(rowAt(client.top), 0);
  int last = rowAt(client.bottom - 1);
  if (last < 0) last = rowCount() - 1;
  for (int row = first; row <= last; ++row) {
    DrawRow(dc, row, selectionModel()->isRowSelected(row, QModelIndex()));
  }
  if (m_extendedStyle & LVS_EX_GRIDLINES) DrawListGridLines(dc, *this, client, ItemHeight());
}

int CListCtrlCl::ItemHeight() const { return verticalHeader()->defaultSectionSize(); }

void CListCtrlCl::DrawRow(HDC dc, int row, bool selected) {
  const int top = rowViewportPosition(row), bottom = top + rowHeight(row);
  if (selected) {
    const int left = columnCount() ? columnViewportPosition(0) : 0;
    int right = left;
    for (int c = 0; c < columnCount(); ++c) right += columnWidth(c);
    FillSolidRect(dc, RECT{left, top, right, bottom}, m_selectedColour);
  }
  const bool boxed = DrawCheckBox(dc, row);
  SIZE character{};
  GetTextExtentPoint32(dc, L"A", 1, &character);
  ::SetTextColor(dc, m_textColour);
  for (int c = 0; c < columnCount(); ++c) {
    if (isColumnHidden(c) || columnWidth(c) <= 0) continue;
    const int left = columnViewportPosition(c);
    RECT cell{left, top, left + columnWidth(c), bottom};
    OffsetRect(&cell, 0, (bottom - top - character.cy) / 2);
    cell.left += 2;
    if (c == 0 && boxed) cell.left += CheckBoxIndent(CheckBoxRect(row));
    const std::wstring text = GetItemText(row, c);
    DrawText(dc, text.c_str(), int(text.size()), &cell, CellAlignment(m_header->GetAlignment(), c));
  }
}
