/*
 * Shows the hits of one ledger statement a page at a time and hands back a single unlinked row.
 * OnInitDialog opens and prepares m_pages; after that the page buttons go through ShowPage, which
 * replaces the list's items and rewrites the label. The list itself holds the choice: CheckOnly
 * marks a row, and OnOK finds it again through FirstCheckedRow and copies its texts into m_row
 * before ending the dialog.
 */
#include "ledgers/dlg_ledger_result.h"

#include <QLabel>
#include <QTableWidget>

#include "ui/geo_qstring.h"
#include "ui/list_pages.h"
#include "ui/list_table_setup.h"
#include "ui/message_box.h"
#include "ui/screen_metrics.h"

namespace {

// The fixed headings of the rowid and the link column; the further columns
// are titled with their names.
constexpr const wchar_t* kFixedHeadings[] = {L"ID号", L"关联对象"};

constexpr int kCheckBoxSize = 11;

int ScreenPixels(int pixels) { return AssumedScreenHiRes() ? pixels * 2 : pixels; }

}  // namespace

CDlgLedgerResult::CDlgLedgerResult(QWidget* parent, const Geo_string& ledgerDbPath,
                                   const Geo_string& table, LedgerSql query)
    : CDialog(IDD, parent),
      m_list(new QTableWidget),
      m_pageLabel(new QLabel),
      m_ledgerDbPath(ledgerDbPath),
      m_table(table),
      m_query(std::move(query)) {
  setWindowTitle(QStringLiteral("台账数据"));
  PlaceControl(m_list, IDC_LIST_LEDGER, QRect(4, 4, 152, 134));
  AddButton(IDC_BUTTON_PREVIOUS, QStringLiteral("上一页"), QRect(4, 142, 36, 14));
  PlaceControl(m_pageLabel, IDC_STATIC_PAGE, QRect(42, 144, 76, 10));
  AddButton(IDC_BUTTON_NEXT, QStringLiteral("下一页"), QRect(120, 142, 36, 14));
  AddButton(IDC_BUTTON_LINK, QStringLiteral("关      联"), QRect(14, 160, 60, 14));
  AddButton(IDC_BUTTON_REQUERY, QStringLiteral("重新查询"), QRect(86, 160, 60, 14));
  m_pageLabel->setAlignment(Qt::AlignCenter);
  // The shared setup comes first, so the grid, style and elision set below stand over whatever it
  // chose.
  SetUpListTable(*m_list);
  m_list->setShowGrid(true);
  // The platform list's box and texts: a box of 11 pixels (22 in high
  // resolution) beside the number, and a text too long for its column cut
  // at the edge rather than shortened.
  m_list->setStyleSheet(QStringLiteral("QTableView::indicator { width: %1px; height: %1px; }")
                            .arg(ScreenPixels(kCheckBoxSize)));
  m_list->setTextElideMode(Qt::ElideNone);
  connect(m_list, &QTableWidget::cellClicked, this, [this](int row) { CheckOnly(row); });
}

BOOL CDlgLedgerResult::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pages.Open(m_ledgerDbPath, m_table) && m_pages.Prepare(m_query)) {
    SetUpColumns();
    ShowPage(1);
  }
  // ShowPage returns before its own label update when no page loads, so the label is written here
  // as well.
  ShowPageLabel();
  return TRUE;
}

BOOL CDlgLedgerResult::OnCommand(UINT id) {
  switch (id) {
    case IDC_BUTTON_PREVIOUS:
      // With no page loaded the current page is 0, so this test fails and nothing is loaded.
      if (m_pages.GetCurrentPage() > 1) ShowPage(m_pages.GetCurrentPage() - 1);
      return TRUE;
    case IDC_BUTTON_NEXT:
      if (m_pages.GetCurrentPage() < m_pages.GetPageCount()) ShowPage(m_pages.GetCurrentPage() + 1);
      return TRUE;
    case IDC_BUTTON_LINK:
      OnOK();
      return TRUE;
    case IDC_BUTTON_REQUERY:
      OnCancel();
      return TRUE;
    default:
      return CDialog::OnCommand(id);
  }
}

void CDlgLedgerResult::OnOK() {
  const int row = FirstCheckedRow();
  if (row < 0) {
    MessageBox(this, L"请选择一条数据！", nullptr, MB_OK);
    return;
  }
  // Column 1 is the link column, because the statement selects the rowid and then the table's
  // columns. The count is tested first, since item() gives null for a column that does not exist.
  if (m_list->columnCount() > 1 && !m_list->item(row, 1)->text().isEmpty()) {
    MessageBox(this, L"该数据已经被关联，请重新选择！", nullptr, MB_OK);
    return;
  }
  m_row.clear();
  for (int column = 0; column < m_list->columnCount(); ++column)
    m_row.push_back(m_list->item(row, column)->text().toStdWString());
  EndDialog(IDOK);
}

// Needs a prepared query, as GetColumns is empty before. Headings go by position: the columns ID号,
// 使用者, 名称 are titled ID号, 关联对象, 名称 and get the widths 40, 70 and 100, before any doubling.
void CDlgLedgerResult::SetUpColumns() {
  const std::vector<Geo_string>& names = m_pages.GetColumns();
  m_list->setColumnCount(static_cast<int>(names.size()));
  for (int column = 0; column < static_cast<int>(names.size()); ++column) {
    const bool fixed = column < static_cast<int>(std::size(kFixedHeadings));
    auto* heading = new QTableWidgetItem(
        QString::fromStdWString(fixed ? kFixedHeadings[column] : names[std::size_t(column)]));
    heading->setTextAlignment(Qt::AlignCenter);
    m_list->setHorizontalHeaderItem(column, heading);
    m_list->setColumnWidth(column, ScreenPixels(column == 0 ? kIdWidth
                                                : fixed     ? kLinkWidth
                                                            : kFieldWidth));
  }
}

void CDlgLedgerResult::ShowPage(int page) {
  std::vector<LedgerRow> rows;
  if (!m_pages.LoadPage(page, rows)) return;
  // Going down to no rows deletes the old items with their check marks, so only a row of the page
  // on show can be taken.
  m_list->setRowCount(0);
  m_list->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const LedgerRow& texts = rows[std::size_t(row)];
    for (int column = 0; column < static_cast<int>(texts.size()); ++column) {
      auto* item = new QTableWidgetItem(QString::fromStdWString(texts[std::size_t(column)]));
      item->setTextAlignment(Qt::AlignCenter);
      // The box is drawn, but only a click on the row (CheckOnly) sets it.
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      // Qt draws a box only for an item that has a check state, so the other columns show none.
      if (column == 0) item->setCheckState(Qt::Unchecked);
      m_list->setItem(row, column, item);
    }
  }
  ShowPageLabel();
}

void CDlgLedgerResult::ShowPageLabel() {
  m_pageLabel->setText(ToQ(PageText(m_pages.GetCurrentPage(), m_pages.GetPageCount())));
}

// Every row is rewritten, so at most one stays checked; clicking the checked row again leaves it
// checked.
void CDlgLedgerResult::CheckOnly(int row) {
  for (int other = 0; other < m_list->rowCount(); ++other)
    m_list->item(other, 0)->setCheckState(other == row ? Qt::Checked : Qt::Unchecked);
}

// The row index within the page, or -1 when nothing is checked or the list is empty.
int CDlgLedgerResult::FirstCheckedRow() const {
  for (int row = 0; row < m_list->rowCount(); ++row)
    if (m_list->item(row, 0)->checkState() == Qt::Checked) return row;
  return -1;
}
