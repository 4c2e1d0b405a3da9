#include "ui/framed_message_box.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <algorithm>
#include <cmath>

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
// the text then wraps to. Qt's own sizing, which runs first, lets a text
// that is short beside the desktop's screen run on one line unwrapped: on
// the handheld's screen it would run past the box, so the text always
// wraps.
void CFramedMessageBox::FitToScreen() {
  const QSize screen = AssumedScreenSize();
  const int widest = screen.width() - 2 * kScreenMargin * AssumedScreenScale();
  int width = std::max(this->width(), layout()->totalMinimumSize().width());
  if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    if (!label->wordWrap()) {
      label->setWordWrap(true);
      layout()->invalidate();
    }
    // Advances in fractions of a pixel: a line rounded down would wrap
    // its last character.
    const QFontMetricsF metrics(label->font());
    qreal longest = 0;
    for (const QString& line : label->text().split('\n'))
      longest = std::max(longest, metrics.horizontalAdvance(line));
    width =
        std::max(width, int(std::ceil(longest)) + this->width() - label->contentsRect().width());
  }
  width = std::min(width, widest);
  const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                   : layout()->totalSizeHint().height();
  setFixedSize(width, std::min(height, screen.height()));
  move(AssumedScreenOrigin() +
       QPoint((screen.width() - this->width()) / 2, (screen.height() - this->height()) / 2));
  // The layout pass this sizing asks for would run Qt's sizing again, and
  // this after it, without end.
  QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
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
