// The rich list's cells as the screen shows them. Image and text columns
// are drawn by the list in the cell's own colours, selected or not; the
// other columns as the platform draws a report cell, in the highlight
// colours while the row is selected.
#include <QHeaderView>
#include <QPainter>
#include <algorithm>

#include "gdi/owner_draw.h"
#include "ui/image_list.h"
#include "ui/list_grid_lines.h"
#include "ui/owner_drawn.h"
#include "ui/rich_list_ctrl.h"

namespace {

// Text starts this far inside its cell, or right of the image.
constexpr int kTextIndent = 2;

bool Holds(const std::vector<int>& columns, int column) {
  return std::find(columns.begin(), columns.end(), column) != columns.end();
}

}  // namespace

QImage CRichListCtrl::Snapshot() {
  DrawOnImage(&m_image, viewport()->size(), font(),
              [this](HDC dc, const RECT& client) { DrawRows(dc, client); });
  return m_image;
}

void CRichListCtrl::paintEvent(QPaintEvent*) { QPainter(viewport()).drawImage(0, 0, Snapshot()); }

void CRichListCtrl::DrawRows(HDC dc, const RECT& client) {
  FillSolidRect(dc, client, m_defaultBack);
  SetBkMode(dc, TRANSPARENT);
  if (rowCount() > 0) {
    const int first = std::max(rowAt(client.top), 0);
    int last = rowAt(client.bottom - 1);
    if (last < 0) last = rowCount() - 1;
    for (int row = first; row <= last; ++row) {
      const bool selected = selectionModel()->isRowSelected(row, QModelIndex());
      for (int c = 0; c < columnCount(); ++c) {
        if (!isColumnHidden(c) && columnWidth(c) > 0) DrawCell(dc, row, c, selected);
      }
    }
  }
  if (m_extendedStyle & LVS_EX_GRIDLINES) {
    DrawListGridLines(dc, *this, client, verticalHeader()->defaultSectionSize());
  }
}

RECT CRichListCtrl::CellRect(int row, int column) const {
  const int left = columnViewportPosition(column), top = rowViewportPosition(row);
  return RECT{left, top, left + columnWidth(column), top + rowHeight(row)};
}

UINT CRichListCtrl::ColumnAlignment(int column) const {
  const int format = size_t(column) < m_formats.size() ? m_formats[size_t(column)] : LVCFMT_LEFT;
  if (format == LVCFMT_RIGHT) return DT_RIGHT;
  if (format == LVCFMT_CENTER) return DT_CENTER;
  return DT_LEFT;
}

void CRichListCtrl::DrawCell(HDC dc, int row, int column, bool selected) {
  const CellRecord* record = Record(row, column);
  COLORREF text = record ? record->textColour : m_defaultText;
  COLORREF back = record ? record->backColour : m_defaultBack;
  const bool image = Holds(m_imageColumns, column);
  if (selected && !image && !Holds(m_textColumns, column)) {
    text = m_highlightText;
    back = m_highlight;
  }
  const RECT cell = CellRect(row, column);
  FillSolidRect(dc, cell, back);
  RECT area{cell.left + kTextIndent, cell.top, cell.right, cell.bottom};
  if (image && m_images) {
    const int top = cell.top + (cell.bottom - cell.top - m_images->GetImageHeight()) / 2;
    m_images->Draw(dc, GetItemImage(row, column), cell.left, top);
    area.left = cell.left + m_images->GetImageWidth() + kTextIndent;
  }
  const std::wstring caption = GetItemText(row, column);
  if (caption.empty()) return;
  ::SetTextColor(dc, text);
  DrawText(dc, caption.c_str(), int(caption.size()), &area,
           DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | ColumnAlignment(column));
}
