#pragma once
// What the layout tests of the dialog folders check on every dialog: every
// control inside the dialog, none over another, every text inside its
// control; and the screen with the dialog where it stands on it, for the
// pictures.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <string>

#include "dialog.h"
#include "screen_metrics.h"

// The controls the user sees, in the dialog's content area.
inline QList<QWidget*> ShownControls(CDialog& dialog, int anyId) {
  QList<QWidget*> shown;
  QWidget* area = dialog.GetDlgItem(anyId)->parentWidget();
  for (QWidget* control : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control->isVisible()) shown << control;
  }
  return shown;
}

inline int TextWidth(const QWidget* control, const QString& text) {
  return control->fontMetrics().horizontalAdvance(text);
}

inline void ExpectTidy(CDialog& dialog, int anyId) {
  const QList<QWidget*> controls = ShownControls(dialog, anyId);
  ASSERT_FALSE(controls.isEmpty());
  const QRect area = controls.front()->parentWidget()->rect();
  for (QWidget* control : controls) {
    const std::string name = control->objectName().toStdString();
    EXPECT_TRUE(area.contains(control->geometry())) << name;
    for (QWidget* other : controls) {
      if (other != control) {
        EXPECT_FALSE(control->geometry().intersects(other->geometry()))
            << name << " over " << other->objectName().toStdString();
      }
    }
    EXPECT_GE(control->height(), control->fontMetrics().height()) << name;
    if (auto* label = qobject_cast<QLabel*>(control)) {
      EXPECT_LE(TextWidth(label, label->text()), label->width()) << name;
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      // A check box's text stands beside its box.
      const int box = qobject_cast<QPushButton*>(control) ? 4 : button->height();
      EXPECT_LE(TextWidth(button, button->text()) + box, button->width()) << name;
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
      // The widest entry beside the arrow.
      int widest = 0;
      for (int i = 0; i < combo->count(); ++i) {
        widest = std::max(widest, TextWidth(combo, combo->itemText(i)));
      }
      EXPECT_LE(widest + combo->height(), combo->width()) << name;
    }
  }
}

inline QString Resolution(bool hiRes) { return hiRes ? "480x640" : "240x320"; }

// The screen with the dialog where it stands on it.
inline QImage OnScreen(CDialog& dialog) {
  QImage screen(AssumedScreenSize(), QImage::Format_RGB32);
  screen.fill(QColor(90, 110, 130));
  QPainter painter(&screen);
  painter.drawPixmap(dialog.pos() - AssumedScreenOrigin(), dialog.grab());
  return screen;
}
