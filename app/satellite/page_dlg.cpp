#include "satellite/page_dlg.h"

#include "ui/title_strip.h"

CPageDlg::CPageDlg(UINT templateId, QWidget* parent) : CDialog(templateId, parent) {
  m_bFullScreen = FALSE;
}

BOOL CPageDlg::OnInitDialog() { return TRUE; }

void CPageDlg::resizeEvent(QResizeEvent* event) {
  CDialog::resizeEvent(event);
  // The host window shows the caption; a page has none of its own.
  if (auto* strip = findChild<CTitleStrip*>(QString(), Qt::FindDirectChildrenOnly)) strip->hide();
  GetContentArea()->setGeometry(rect());
}
