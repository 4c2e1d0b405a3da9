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

// The blank before a cell's text.
constexpr int kCellTextIndent = 2;

// How much further right column 0's text starts beside a check box: 13, or
// 30 in high resolution; never less than the box is wide, since the high
// resolution's square box of a 38-pixel row is 34 wide and would meet the
// text.
int CheckBoxIndent(const RECT& box) {
  const int nominal = AssumedScreenHiRes() ? 30 : 13;
  return std::max(nominal, int(box.right - box.left));
}

}  // namespace

// A text wider than its cell starts at the cell's left edge whatever the
// column's alignment: centred or right-aligned it would lose its
// beginning, the part that tells one name from another.
UINT CListCtrlCl::CellTextAlignment(int row, int column) const {
  const std::string& alignment = m_header->GetAlignment();
  if (column < 0 || size_t(column) >= alignment.size() || alignment[size_t(column)] == '0')
    return DT_LEFT;
  const QString text = QString::fromStdWString(GetItemText(row, column));
  if (fontMetrics().horizontalAdvance(text) > CellTextBox(row, column).width()) return DT_LEFT;
  return alignment[size_t(column)] == '2' ? DT_RIGHT : DT_CENTER;
}

QRect CListCtrlCl::CellTextBox(int row, int column) const {
  int left = columnViewportPosition(column) + kCellTextIndent;
  if (column == 0 && HasCheckState(row)) left += CheckBoxIndent(CheckBoxRect(row));
  const int right = columnViewportPosition(column) + columnWidth(column);
  return QRect(QPoint(left, rowViewportPosition(row)),
               QPoint(right - 1, rowViewportPosition(row) + rowHeight(row) - 1));
}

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
  DrawCheckBox(dc, row);
  SIZE character{};
  GetTextExtentPoint32(dc, L"A", 1, &character);
  ::SetTextColor(dc, m_textColour);
  for (int c = 0; c < columnCount(); ++c) {
    if (isColumnHidden(c) || columnWidth(c) <= 0) continue;
    const QRect box = CellTextBox(row, c);
    RECT cell{box.left(), top, box.right() + 1, bottom};
    OffsetRect(&cell, 0, (bottom - top - character.cy) / 2);
    const std::wstring text = GetItemText(row, c);
    DrawText(dc, text.c_str(), int(text.size()), &cell, CellTextAlignment(row, c));
  }
}
