/*
 * Paints a coloured bar and lays out its contents anew at each resize. The button is made only
 * when the constructor gets a callback; otherwise m_ok stays null and resizeEvent gives its room
 * to the caption.
 */
#include "ui/title_strip.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

CTitleStrip::CTitleStrip(QWidget* parent, std::function<void()> onOk)
    : QWidget(parent), m_caption(new QLabel(this)) {
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0x1c, 0x4f, 0x9c));
  colours.setColor(QPalette::WindowText, Qt::white);
  setPalette(colours);
  // Bold only: the face and the size follow the dialog's font.
  QFont bold;
  bold.setBold(true);
  setFont(bold);
  if (!onOk) return;
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setObjectName(QString::fromLatin1(kOkName));
  // Without focus the button leaves it with the control being edited, and with auto-default off it
  // does not become the dialog's Enter button.
  m_ok->setFocusPolicy(Qt::NoFocus);
  m_ok->setAutoDefault(false);
  m_ok->setStyleSheet(
      QStringLiteral("QPushButton { color: white; background: transparent;"
                     " border: 1px solid white; border-radius: 3px; }"
                     "QPushButton:pressed { background: #5a82c4; }"));
  connect(m_ok, &QPushButton::clicked, this, std::move(onOk));
}

void CTitleStrip::SetCaption(const QString& caption) { m_caption->setText(caption); }

void CTitleStrip::resizeEvent(QResizeEvent*) {
  // All sizes follow from the height. At 200 by 30 the margin is 5, the button is 45 by 20 at x =
  // 150, and the caption runs from 10 to 145.
  const int margin = height() / 6;
  int captionEnd = width() - margin;
  if (m_ok) {
    const int buttonWidth = height() * 3 / 2;
    m_ok->setGeometry(width() - margin - buttonWidth, margin, buttonWidth, height() - 2 * margin);
    captionEnd = m_ok->x() - margin;
  }
  m_caption->setGeometry(2 * margin, 0, captionEnd - 2 * margin, height());
}
