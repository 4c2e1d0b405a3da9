#include "coords/coord_page.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>

#include "ui/screen_metrics.h"
#include "ui/soft_input_panel.h"

namespace {

// One scroll step, in pixels: half a row of fields.
int ScrollUnit() { return MapDialogRect(QRect(0, 0, 1, 8)).height(); }

}  // namespace

CCoordPage::CCoordPage(UINT templateId, ISpatialRefHost& host, QWidget* parent)
    : CDialog(templateId, parent), m_host(host) {
  SetPageStyle();
}

QLabel* CCoordPage::AddRowLabel(const wchar_t* text, int top) {
  auto* label = new QLabel(QString::fromWCharArray(text));
  PlaceControl(label, -1, QRect(kLabelLeft, top, kLabelWidth, kRowHeight));
  return label;
}

QLineEdit* CCoordPage::AddRowBox(int id, int top, bool readOnly) {
  auto* box = new QLineEdit;
  box->setReadOnly(readOnly);
  PlaceControl(box, id, QRect(kBoxLeft, top, kBoxWidth, kRowHeight));
  return box;
}

void CCoordPage::WatchTaps(const QSet<QWidget*>& typingBoxes) {
  m_typingBoxes = typingBoxes;
  QWidget* area = GetContentArea();
  area->installEventFilter(this);
  for (QWidget* control : area->findChildren<QWidget*>()) control->installEventFilter(this);
}

bool CCoordPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress)
    SipShowIM(m_typingBoxes.contains(qobject_cast<QWidget*>(watched)) ? SIPF_ON : SIPF_OFF);
  return CDialog::eventFilter(watched, event);
}

void CCoordPage::MakeScrollable() {
  m_scrollBar = new QScrollBar(Qt::Vertical, this);
  m_scrollBar->setSingleStep(1);
  m_scrollBar->setPageStep(5);
  m_scrollBar->hide();
  connect(m_scrollBar, &QScrollBar::valueChanged, this, [this] { PlaceContent(); });
}

void CCoordPage::UpdateScrollRange() {
  if (!m_scrollBar) return;
  QWidget* area = GetContentArea();
  int bottom = 0;
  for (QWidget* control : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (control->isVisibleTo(area)) bottom = std::max(bottom, control->geometry().bottom() + 1);
  bottom += MapDialogRect(QRect(0, 0, 1, 2)).height();
  m_overflow = std::max(0, bottom - height());
  const int unit = ScrollUnit();
  m_scrollBar->setRange(0, (m_overflow + unit - 1) / unit);
  m_scrollBar->setVisible(m_overflow > 0);
  PlaceContent();
}

void CCoordPage::PlaceContent() {
  const int width = this->width();
  const int shift = m_scrollBar ? std::min(m_scrollBar->value() * ScrollUnit(), m_overflow) : 0;
  GetContentArea()->setGeometry(0, -shift, width, height() + m_overflow);
  if (!m_scrollBar) return;
  const int barWidth = m_scrollBar->sizeHint().width();
  m_scrollBar->setGeometry(width - barWidth, 0, barWidth, height());
  m_scrollBar->raise();
}

void CCoordPage::resizeEvent(QResizeEvent* event) {
  CDialog::resizeEvent(event);
  if (m_scrollBar)
    UpdateScrollRange();
  else
    PlaceContent();
}
