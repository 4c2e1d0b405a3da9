#include "ui/framed_message_box.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <algorithm>

#include "ui/screen_metrics.h"
#include "ui/title_strip.h"

namespace {

const QColor kEdgeColour(0x1c, 0x4f, 0x9c);  // the title strip's blue
constexpr int kScreenMargin = 8;             // kept free on each side of the screen

}  // namespace

CFramedMessageBox::CFramedMessageBox(Icon icon, const QString& caption, const QString& text,
                                     QWidget* owner)
    : QMessageBox(icon, caption, text, NoButton, owner, Qt::Dialog | Qt::FramelessWindowHint),
      m_title(new CTitleStrip(this, nullptr)) {
  setFont(DialogFont());
  m_title->SetCaption(caption);
  const int edge = EdgeWidth();
  setContentsMargins(edge, edge + TitleStripHeight(), edge, edge);
  if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) label->setWordWrap(true);
}

int CFramedMessageBox::EdgeWidth() const { return AssumedScreenScale(); }

// Qt sizes the box for a desktop when it is shown and whenever its layout
// asks; each time the handheld's screen decides after it.
void CFramedMessageBox::showEvent(QShowEvent* event) {
  QMessageBox::showEvent(event);
  FitToScreen();
}

bool CFramedMessageBox::event(QEvent* event) {
  const bool handled = QMessageBox::event(event);
  if (event->type() == QEvent::LayoutRequest && isVisible()) FitToScreen();
  return handled;
}

// As wide as the text's longest line needs, within the screen; as tall as
// the text then wraps to. Qt lets a text wrap only when it is too long for
// a desktop's box, so one that a desktop shows on a line and the handheld's
// screen does not is made to wrap here.
void CFramedMessageBox::FitToScreen() {
  const QSize screen = AssumedScreenSize();
  const int widest = screen.width() - 2 * kScreenMargin * AssumedScreenScale();
  int width = std::max(this->width(), layout()->totalMinimumSize().width());
  if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    if (!label->wordWrap()) {
      label->setWordWrap(true);
      layout()->invalidate();
    }
    int longest = 0;
    for (const QString& line : label->text().split('\n'))
      longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
    width = std::max(width, longest + this->width() - label->width());
  }
  width = std::min(width, widest);
  const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                   : layout()->totalSizeHint().height();
  setFixedSize(width, std::min(height, screen.height()));
  move(AssumedScreenOrigin() +
       QPoint((screen.width() - this->width()) / 2, (screen.height() - this->height()) / 2));
}

void CFramedMessageBox::resizeEvent(QResizeEvent* event) {
  QMessageBox::resizeEvent(event);
  const int edge = EdgeWidth();
  m_title->setGeometry(edge, edge, width() - 2 * edge, TitleStripHeight());
}

void CFramedMessageBox::paintEvent(QPaintEvent* event) {
  QMessageBox::paintEvent(event);
  QPainter painter(this);
  const int edge = EdgeWidth();
  painter.fillRect(0, 0, width(), edge, kEdgeColour);
  painter.fillRect(0, height() - edge, width(), edge, kEdgeColour);
  painter.fillRect(0, 0, edge, height(), kEdgeColour);
  painter.fillRect(width() - edge, 0, edge, height(), kEdgeColour);
}
