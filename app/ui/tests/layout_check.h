#pragma once
// The layout check of the dialog tests: every control the user sees inside
// the dialog's content area, none over another, every text inside its
// control. A group box only frames the controls that lie inside it.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <string>

#include "dialog.h"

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
      if (other == control) continue;
      if (qobject_cast<QGroupBox*>(control) || qobject_cast<QGroupBox*>(other)) continue;
      EXPECT_FALSE(control->geometry().intersects(other->geometry()))
          << name << " over " << other->objectName().toStdString();
    }
    EXPECT_GE(control->height(), control->fontMetrics().height()) << name;
    if (auto* label = qobject_cast<QLabel*>(control)) {
      EXPECT_LE(TextWidth(label, label->text()), label->width()) << name;
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
      EXPECT_LE(TextWidth(button, button->text()) + 4, button->width()) << name;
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
