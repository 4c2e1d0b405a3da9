#include "satellite/dlg_sat_status.h"

#include <QTabBar>
#include <algorithm>

#include "satellite/dlg_sat_info.h"
#include "satellite/dlg_sat_pos.h"
#include "satellite/dlg_sat_view.h"
#include "ui/screen_metrics.h"

namespace {

// The tab control's width from which its tab row is taller: twice as tall
// on the high-resolution screen, so its titles are as large as the
// dialog's other texts.
constexpr int kWideTabControl = 401;
constexpr int kTabRowRoom = 25;

}  // namespace

CDlgSatStatus::CDlgSatStatus(QWidget* parent, std::function<bool()> sourceOpen)
    : CAdScreenDlg(IDD, parent), m_tabControl(new QWidget), m_tabs(new QTabBar(m_tabControl)) {
  setWindowTitle(QStringLiteral("卫星状态"));
  PlaceControl(m_tabControl, IDC_TAB, QRect());
  m_tabs->setShape(QTabBar::RoundedSouth);
  m_tabs->setDrawBase(false);
  m_tabs->setExpanding(false);
  m_pages = {new CDlgSatPos(m_tabControl, std::move(sourceOpen)), new CDlgSatInfo(m_tabControl),
             new CDlgSatView(m_tabControl)};
  for (const wchar_t* title : {L"GPS位置", L"卫星信息", L"卫星视图"})
    m_tabs->addTab(QString::fromWCharArray(title));
}

BOOL CDlgSatStatus::OnInitDialog() {
  CAdScreenDlg::OnInitDialog();
  // The content area takes the screen's size below the title strip only
  // when the dialog first shows; the pages lay themselves out before that.
  m_tabControl->setGeometry(0, 0, width(), height() - TitleStripHeight());
  PlaceTabControl();
  // Every page is made now, as the pages are created with the dialog; only
  // page 0 stays in view.
  for (CSatPage* page : m_pages) {
    page->setParent(m_tabControl, Qt::Widget);
    page->setGeometry(PageRect());
    page->show();
  }
  for (int i = 1; i < kPageCount; ++i) m_pages[size_t(i)]->hide();
  m_current = 0;
  m_tabs->setCurrentIndex(0);
  m_pages[0]->raise();
  m_pages[0]->StartRefresh();
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { OnSelChange(index); });
  return TRUE;
}

void CDlgSatStatus::SelectPage(int index) {
  if (index < 0 || index >= kPageCount) return;
  m_tabs->setCurrentIndex(index);
}

void CDlgSatStatus::OnSelChange(int index) {
  if (index < 0 || index == m_current) return;
  CSatPage* old = m_pages[size_t(m_current)];
  old->StopRefresh();
  old->hide();
  m_current = index;
  CSatPage* page = m_pages[size_t(index)];
  page->StartRefresh();
  page->setGeometry(PageRect());
  page->show();
  page->raise();
}

void CDlgSatStatus::resizeEvent(QResizeEvent* event) {
  CAdScreenDlg::resizeEvent(event);
  m_tabControl->setGeometry(GetContentArea()->rect());
  PlaceTabControl();
}

void CDlgSatStatus::PlaceTabControl() {
  const QRect area = PageRect();
  // The tab row fills what the page area leaves below it.
  const int top = area.bottom() + 2;
  const int rowHeight = m_tabControl->height() - top;
  m_tabs->setGeometry(0, top, m_tabControl->width(), rowHeight);
  // The row is a few pixels taller than a line of the dialog's normal font
  // only; its titles take a font that leaves the tabs their edges.
  QFont font = DialogFont();
  font.setPixelSize(std::min(font.pixelSize(), rowHeight * 2 / 3));
  m_tabs->setFont(font);
  m_tabs->setStyleSheet(
      QString("QTabBar::tab { height: %1px; padding: 0px 6px; }").arg(std::max(rowHeight - 3, 1)));
  for (CSatPage* page : m_pages)
    if (page) page->setGeometry(area);
}

QRect CDlgSatStatus::PageRect() const {
  const QRect client = m_tabControl->rect();
  const int less = client.width() >= kWideTabControl ? 2 * kTabRowRoom : kTabRowRoom;
  return QRect(client.left() + 1, client.top() + 1, client.width() - 5, client.height() - less);
}
