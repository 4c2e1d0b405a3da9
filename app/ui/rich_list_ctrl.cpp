// The rich list's columns, rows, row records and cell colours.
#include "ui/rich_list_ctrl.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

#include "gdi/owner_draw.h"
#include "ui/combo_in_place.h"
#include "ui/date_time_in_place.h"
#include "ui/edit_in_place.h"
#include "ui/list_table_setup.h"
#include "ui/sort_header_ctrl.h"
#include "ui/table_cell_text.h"

namespace {

// Item data that holds a cell's image index; GetItemImage answers -1 where it was never set.
constexpr int kImageRole = Qt::UserRole;

}  // namespace

CRichListCtrl::CRichListCtrl(QWidget* parent)
    : QTableWidget(parent),
      m_header(new CSortHeaderCtrl),
      m_defaultText(GetSysColor(COLOR_WINDOWTEXT)),
      m_defaultBack(GetSysColor(COLOR_WINDOW)),
      m_highlight(GetSysColor(COLOR_HIGHLIGHT)),
      m_highlightText(GetSysColor(COLOR_HIGHLIGHTTEXT)) {
  setHorizontalHeader(m_header);
  // The platform's columns may be as narrow as the owner makes them.
  m_header->setMinimumSectionSize(0);
  // The list's own label editing is never started: the cell editors are.
  SetUpListTable(*this);
  // EditorRect adds pixel distances to the scroll bar's value, which only works while the bar
  // counts pixels.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The records follow the model's signals rather than InsertItem and DeleteItem, so rows that
  // come or go by another call, such as setRowCount, keep m_records parallel to the table.
  connect(model(), &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { AddRecords(first, last); });
  connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex&, int first, int last) {
            // `last` is inclusive, while erase wants the end one past it.
            m_records.erase(m_records.begin() + first, m_records.begin() + last + 1);
          });
  connect(m_header, &QHeaderView::sectionClicked, this, [this] { OnHeaderClick(); });
  m_header->viewport()->installEventFilter(this);
  // Scrolling takes the focus first, which ends an open text box.
  for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
    connect(bar, &QAbstractSlider::actionTriggered, this, [this] { setFocus(); });
  }
}

// The shared editors' windows are children of the list: they go now, before
// the list is half gone, and never write into it again.
CRichListCtrl::~CRichListCtrl() {
  CEditInPlace::DestroyShared();
  CComboInPlace::DestroyShared();
  CDateTimeCtrlInPlace::ForgetList(this);
  // m_records is destroyed before the QTableWidget base, so no row signal may reach the lambdas
  // from here on.
  disconnect(model(), nullptr, this, nullptr);
  m_header->viewport()->removeEventFilter(this);
}

void CRichListCtrl::SetExtendedStyle(DWORD styles) {
  m_extendedStyle = styles;
  viewport()->update();
}

void CRichListCtrl::SetImageList(const CImageList* images) {
  m_images = images;
  viewport()->update();
}

int CRichListCtrl::InsertColumn(int position, const wchar_t* heading, int format, int width) {
  if (position < 0 || position > columnCount()) position = columnCount();
  // m_formats is indexed by column and has to shift together with the columns, or later columns
  // would take their neighbour's alignment.
  m_formats.insert(m_formats.begin() + position, format);
  insertColumn(position);
  setHorizontalHeaderItem(position, new QTableWidgetItem(QString::fromWCharArray(heading)));
  if (width >= 0) setColumnWidth(position, width);
  return position;
}

int CRichListCtrl::InsertItem(int row, const wchar_t* text, int image) {
  if (row < 0 || row > rowCount()) row = rowCount();
  // Must come before insertRow: that call emits rowsInserted before it returns, and AddRecords
  // sizes the new record by m_columnCount.
  m_columnCount = columnCount();
  insertRow(row);
  PutCellText(*this, row, 0, text);
  SetItemImage(row, 0, image);
  return row;
}

// Both ends are inclusive: rows 2 to 4 put three records in front of the old record 2. Colours
// start as the list's defaults, already resolved.
void CRichListCtrl::AddRecords(int first, int last) {
  const RowRecord empty(size_t(m_columnCount), CellRecord{{}, m_defaultText, m_defaultBack});
  m_records.insert(m_records.begin() + first, size_t(last - first + 1), empty);
}

BOOL CRichListCtrl::SetItemImage(int row, int column, int image) {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return FALSE;
  if (!item(row, column)) setItem(row, column, new QTableWidgetItem);
  item(row, column)->setData(kImageRole, image);
  return TRUE;
}

int CRichListCtrl::GetItemImage(int row, int column) const {
  const QTableWidgetItem* cell = item(row, column);
  if (!cell) return -1;
  const QVariant image = cell->data(kImageRole);
  return image.isValid() ? image.toInt() : -1;
}

BOOL CRichListCtrl::SetItemText(int row, int column, const wchar_t* text) {
  // The flag is used up before the cell is looked at, so even a call for a cell outside the list
  // consumes it. TRUE here does not mean that the text was written.
  if (m_skipNextText) {
    m_skipNextText = FALSE;
    return TRUE;
  }
  if (!PutCellText(*this, row, column, text)) return FALSE;
  RowRecord& record = m_records[size_t(row)];
  // A record is as wide as the table was when its row came in. A column added later has cells but
  // no record in the older rows, hence the size check.
  if (size_t(column) < record.size()) record[size_t(column)].text = text;
  return TRUE;
}

std::wstring CRichListCtrl::GetItemText(int row, int column) const {
  const QTableWidgetItem* cell = item(row, column);
  return cell ? cell->text().toStdWString() : std::wstring();
}

BOOL CRichListCtrl::DeleteItem(int row) {
  if (row < 0 || row >= rowCount()) return FALSE;
  removeRow(row);
  return TRUE;
}

BOOL CRichListCtrl::DeleteAllItems() {
  // Columns and headings stay; the records go through rowsAboutToBeRemoved.
  setRowCount(0);
  return TRUE;
}

int CRichListCtrl::GetSelectedRow() const {
  // selectedRows lists only rows selected across their whole width. With several selected, the
  // first in the model's list is answered, which need not be the topmost.
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

// The pointer leads into m_records and is good only until rows are inserted or removed.
const CRichListCtrl::CellRecord* CRichListCtrl::Record(int row, int column) const {
  if (row < 0 || size_t(row) >= m_records.size() || column < 0) return nullptr;
  const RowRecord& record = m_records[size_t(row)];
  return size_t(column) < record.size() ? &record[size_t(column)] : nullptr;
}

void CRichListCtrl::SetCellColors(int row, int column, COLORREF text, COLORREF back) {
  // Records do not shrink when columns are removed, so a record alone does not prove that the
  // column still exists.
  if (column >= columnCount() || !Record(row, column)) return;
  CellRecord& cell = m_records[size_t(row)][size_t(column)];
  // The default is resolved when stored, so GetCellColors answers a real colour and never
  // kDefaultCellColour.
  cell.textColour = text == kDefaultCellColour ? m_defaultText : text;
  cell.backColour = back == kDefaultCellColour ? m_defaultBack : back;
  InvalidateCell(row, column);
}

// Both pointers must be valid; on FALSE they are left unwritten.
BOOL CRichListCtrl::GetCellColors(int row, int column, COLORREF* text, COLORREF* back) const {
  const CellRecord* cell = Record(row, column);
  if (!cell) return FALSE;
  *text = cell->textColour;
  *back = cell->backColour;
  return TRUE;
}

void CRichListCtrl::InvalidateCell(int row, int column) {
  if (column < 0) {
    // Spans the whole viewport, including the space right of the last column.
    viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
  } else {
    viewport()->update(visualRect(model()->index(row, column)));
  }
}
