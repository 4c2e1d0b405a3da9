/*
 * Styles a label as a notice for disabled pages and leaves it hidden.
 */
#include "coords/page_message.h"

#include <QLabel>

void SetUpPageMessage(QLabel& message) {
  QFont bold(QStringLiteral("Arial"));
  bold.setPixelSize(26);
  bold.setBold(true);
  message.setFont(bold);
  message.setWordWrap(true);
  message.setAlignment(Qt::AlignCenter);
  QPalette palette = message.palette();
  // Disabling a page disables its child label too, which would draw greyed.
  palette.setColor(QPalette::Disabled, QPalette::WindowText,
                   palette.color(QPalette::Active, QPalette::WindowText));
  message.setPalette(palette);
  message.hide();
}
