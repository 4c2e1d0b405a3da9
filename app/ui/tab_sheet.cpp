#include "ui/tab_sheet.h"

#include <QTabBar>

#include "ui/dialog.h"

CTabSheet::CTabSheet(QWidget* parent) : QWidget(parent), m_tabs(new QTabBar(this)) {
  m_tabs->setDrawBase(false);
  m_tabs->setExpanding(false);
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { OnTabTapped(index); });
}

BOOL CTabSheet::AddPage(const wchar_t* title, CDialog* dialog, UINT) {
  if (m_pageCount == kMaxPages) return FALSE;
  m_titles[size_t(m_pageCount)] = QString::fromWCharArray(title);
  m_pages[size_t(m_pageCount)] = dialog;
  ++m_pageCount;
  return TRUE;
}

void CTabSheet::Show() {
  const QSignalBlocker quiet(m_tabs);
  // Every page is made and initialised now, as the platform creates page
  // dialogs; the sheet then places them over whatever size they chose.
  for (int i = 0; i < m_pageCount; ++i) {
    m_pages[size_t(i)]->setParent(this, Qt::Widget);
    m_pages[size_t(i)]->show();
    m_tabs->insertTab(i, m_titles[size_t(i)]);
  }
  m_shown = true;
  // Page 0 is the one shown, so it is the current one too.
  m_current = 0;
  m_tabs->setCurrentIndex(0);
  PlaceTabs();
  PlacePages();
  for (int i = 1; i < m_pageCount; ++i) m_pages[size_t(i)]->hide();
  if (m_pageCount) m_pages[0]->raise();
}

int CTabSheet::SetCurSel(int index) {
  if (index < 0 || index >= m_pageCount) return -1;
  if (index == m_current) return index;
  const int previous = m_current;
  m_current = index;
  if (m_shown) {
    m_pages[size_t(previous)]->hide();
    m_pages[size_t(index)]->show();
    const QSignalBlocker quiet(m_tabs);
    m_tabs->setCurrentIndex(index);
  }
  return previous;
}

int CTabSheet::GetCurSel() const { return m_tabs->currentIndex(); }

void CTabSheet::OnTabTapped(int index) {
  if (index < 0 || index == m_current) return;
  m_pages[size_t(m_current)]->hide();
  m_current = index;
  m_pages[size_t(index)]->show();
}

void CTabSheet::resizeEvent(QResizeEvent*) {
  if (!m_shown) return;
  PlaceTabs();
  PlacePages();
}

// The tab row runs along the top, or along the bottom, of the sheet.
void CTabSheet::PlaceTabs() {
  m_tabs->setShape(m_tabsAtBottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
  const int height = m_tabs->sizeHint().height();
  m_tabs->setGeometry(0, m_tabsAtBottom ? this->height() - height : 0, width(), height);
}

void CTabSheet::PlacePages() {
  if (m_pageCount == 0) return;
  const QRect r = m_tabs->tabRect(0).translated(m_tabs->pos());
  const QRect c = rect();
  // Edges as the platform gives them: right and bottom exclusive.
  const int rLeft = r.left(), rTop = r.top(), rBottom = r.bottom() + 1;
  const int cRight = c.right() + 1, cBottom = c.bottom() + 1;
  QRect page;
  if (m_tabsAtBottom) {
    page = QRect(rLeft, c.top() + 1, cRight - rLeft - 2, rTop - 2);
  } else {
    page = QRect(rLeft, rBottom + 1, cRight - rLeft - 2, cBottom - (rBottom + 1) - 2);
  }
  for (int i = 0; i < m_pageCount; ++i) m_pages[size_t(i)]->setGeometry(page);
}
