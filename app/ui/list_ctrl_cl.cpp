// The list's set-up, styling, columns and rows.
#include "ui/list_ctrl_cl.h"

#include <QHeaderView>
#include <QScrollBar>

#include "gdi/owner_draw.h"
#include "ui/header_ctrl_cl.h"
#include "ui/list_table_setup.h"
#include "ui/list_theme.h"
#include "ui/screen_metrics.h"
#include "ui/table_cell_text.h"

namespace {

// GetItemText returns at most this many characters, and the drawing and MoveRow take their text
// from it.
constexpr int kMaxCellText = 512;

// The alignment character of a column format.
char AlignmentOf(int format) {
  // CellTextAlignment reads these back: '0' is left, '2' right, anything else centred.
  if (format == LVCFMT_LEFT) return '0';
  if (format == LVCFMT_RIGHT) return '2';
  return '1';
}

}  // namespace

CListCtrlCl::CListCtrlCl(QWidget* parent)
    : QTableWidget(parent), m_header(new CHeaderCtrlCl), m_backColour(GetSysColor(COLOR_WINDOW)) {
  // The view becomes the header's parent and deletes it, so the destructor must not.
  setHorizontalHeader(m_header);
  // Lets SetRowHeight go as low as one pixel; otherwise the style's own minimum could hold the
  // rows higher.
  verticalHeader()->setMinimumSectionSize(1);
  SetUpListTable(*this);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // Whatever moves the selected row moves its buttons.
  connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { PlaceRowButtons(); });
  connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { PlaceRowButtons(); });
  connect(model(), &QAbstractItemModel::dataChanged, this, [this] { PlaceRowButtons(); });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this] { PlaceRowButtons(); });
}

// The model and the row header go after this class's part is gone and may
// still report on the way.
CListCtrlCl::~CListCtrlCl() {
  disconnect(model(), nullptr, this, nullptr);
  disconnect(verticalHeader(), nullptr, this, nullptr);
}

void CListCtrlCl::SetHeaderBkColor(int red, int green, int blue) {
  m_header->SetBkColor(red, green, blue);
}

void CListCtrlCl::SetHeaderHeight(float factor) {
  m_header->SetHeightFactor(factor);
  updateGeometries();
}

BOOL CListCtrlCl::SetTextColor(COLORREF colour) {
  m_textColour = colour;
  return TRUE;
}

void CListCtrlCl::SetRowHeight(int pixels) {
  // The stored height is the doubled one, so GetRowHeight answers 38 after SetRowHeight(19) in
  // high resolution. Zero or less leaves the rows as they are.
  m_rowHeight = AssumedScreenHiRes() ? pixels * 2 : pixels;
  if (m_rowHeight > 0) verticalHeader()->setDefaultSectionSize(m_rowHeight);
}

void CListCtrlCl::ApplyDefaultStyle() {
  SetBkColor(g_clrListBack);
  SetRowHeight(19);
  SetHeaderHeight(1.1f);
  SetTextColor(g_clrListText);
  SetHeaderBkColor(GetRValue(g_clrListHeader), GetGValue(g_clrListHeader),
                   GetBValue(g_clrListHeader));
  SetSelectedRowColor(g_clrListSelected);
  AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES | LVS_EX_FULLROWSELECT |
                   LVS_EX_DOUBLEBUFFER);
}

int CListCtrlCl::InsertColumn(int position, const wchar_t* heading, int format, int width, int) {
  // CellTextAlignment looks the character up by column number, so columns must be added left to
  // right for each to get its own format.
  m_header->AppendAlignment(AlignmentOf(format));
  ++m_columnCount;
  if (position < 0 || position > columnCount()) position = columnCount();
  insertColumn(position);
  setHorizontalHeaderItem(position, new QTableWidgetItem(QString::fromWCharArray(heading)));
  // A negative width keeps the one Qt gives a new section.
  if (width >= 0) setColumnWidth(position, width);
  return position;
}

BOOL CListCtrlCl::DeleteColumn(int position) {
  if (position < 0 || position >= columnCount()) return FALSE;
  removeColumn(position);
  --m_columnCount;
  return TRUE;
}

int CListCtrlCl::InsertItem(int row, const wchar_t* text) {
  if (row < 0 || row > rowCount()) row = rowCount();
  if (m_checkColumn) {
    // The states may be fewer than the rows if some rows came in while the check column was off;
    // inserting beyond the vector's end would be undefined.
    const size_t at = std::min(size_t(row), m_checkStates.size());
    m_checkStates.insert(m_checkStates.begin() + ptrdiff_t(at), int16_t(0));
  }
  // The state is already in place here, because insertRow signals rowsInserted, which runs
  // PlaceRowButtons and with it the row button rule.
  insertRow(row);
  setItem(row, 0, new QTableWidgetItem(QString::fromWCharArray(text)));
  return row;
}

BOOL CListCtrlCl::SetItemText(int row, int column, const wchar_t* text) {
  return PutCellText(*this, row, column, text) ? TRUE : FALSE;
}

std::wstring CListCtrlCl::GetItemText(int row, int column) const {
  const QTableWidgetItem* cell = item(row, column);
  // item() gives null for a cell never filled and for a position outside the table, so both read
  // as empty.
  return cell ? cell->text().left(kMaxCellText).toStdWString() : std::wstring();
}

BOOL CListCtrlCl::DeleteItem(int row) {
  if (row < 0 || row >= rowCount()) return FALSE;
  if (m_checkColumn && size_t(row) < m_checkStates.size()) {
    // Erased before removeRow, whose signal runs the row button rule, so that the states match the
    // remaining rows by then.
    m_checkStates.erase(m_checkStates.begin() + row);
  }
  removeRow(row);
  if (rowCount() == 0) HideRowButtons();
  return TRUE;
}

BOOL CListCtrlCl::DeleteAllItems() {
  if (m_checkColumn) m_checkStates.clear();
  // Only the rows go; columns and headings stay.
  setRowCount(0);
  return TRUE;
}

void CListCtrlCl::SelectRow(int& row) {
  if (row < 0 || row >= rowCount()) return;
  setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int CListCtrlCl::GetSelectedRow() const {
  // selectedRows lists a row only when all its columns are selected, which SetUpListTable's
  // whole-row selection ensures.
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

// Moves by deleting and inserting again. `to` is the row's final index, counted after the removal:
// moving 0 to 2 in A, B, C, D gives B, C, A, D.
void CListCtrlCl::MoveRow(int& from, int& to) {
  const int rows = rowCount();
  if (from < 0 || from >= rows || to < 0 || to >= rows || from == to) return;
  // State and texts must be read before DeleteItem, which destroys both.
  const BOOL checked = GetCheck(from);
  std::vector<std::wstring> texts;
  for (int c = 0; c < m_columnCount; ++c) texts.push_back(GetItemText(from, c));
  DeleteItem(from);
  InsertItem(to, L"");
  SetCheck(to, checked);
  for (int c = 0; c < m_columnCount; ++c) SetItemText(to, c, texts[size_t(c)].c_str());
  SelectRow(to);
}

void CListCtrlCl::scrollContentsBy(int dx, int dy) {
  QTableWidget::scrollContentsBy(dx, dy);
  // Scrolling a viewport drags its child widgets along, so the buttons have to be put back at the
  // right edge and on their row.
  PlaceRowButtons();
}

void CListCtrlCl::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // The base class may move both scroll bars; the sideways position is saved and restored around
  // it.
  const int sideways = horizontalScrollBar()->value();
  QTableWidget::scrollTo(index, hint);
  horizontalScrollBar()->setValue(sideways);
}

void CListCtrlCl::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  PlaceRowButtons();
}

void CListCtrlCl::updateGeometries() {
  QTableWidget::updateGeometries();
  // A scroll bar that appears or goes changes the viewport's width, and the buttons stand at its
  // right edge.
  PlaceRowButtons();
}

void CListCtrlCl::selectionChanged(const QItemSelection& selected,
                                   const QItemSelection& deselected) {
  QTableWidget::selectionChanged(selected, deselected);
  PlaceRowButtons();
}
