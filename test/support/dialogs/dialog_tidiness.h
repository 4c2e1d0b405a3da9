#pragma once
// What the layout tests of the dialog folders check on every dialog: every
// control inside the dialog, none over another (a group box holds the
// controls that begin in it, below its title), every text inside its
// control, on the pages and in the lists within too (cut_texts.h); and the
// screen with the dialog where it stands on it, for the pictures.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <string>

#include "cut_texts.h"
#include "ui/dialog.h"
#include "ui/screen_metrics.h"

inline int TextWidth(const QWidget* control, const QString& text) {
  return control->fontMetrics().horizontalAdvance(text);
}

// The room a control's text needs beside its decoration.
inline int NeededWidth(QWidget* control) {
  // A label that wraps its text takes the lines FindCutTexts checks.
  if (auto* label = qobject_cast<QLabel*>(control))
    return label->wordWrap() ? 0 : TextWidth(label, label->text());
  if (auto* check = qobject_cast<QCheckBox*>(control))
    return TextWidth(check, check->text()) + check->height() + 4;
  if (auto* button = qobject_cast<QPushButton*>(control))
    return TextWidth(button, button->text()) + 4;
  if (auto* line = qobject_cast<QLineEdit*>(control)) return TextWidth(line, line->text()) + 4;
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
      widest = std::max(widest, TextWidth(combo, combo->itemText(i)));
    return widest + combo->height();
  }
  return 0;
}

// No text of the window, at any depth, shown cut, but those the screen's
// fixed sizes force.
inline void ExpectNothingCut(QWidget* window) {
  for (const CutText& cut : FindCutTexts(window))
    if (!ForcedCutReason(cut)) ADD_FAILURE() << DescribeCutText(cut);
}

inline void ExpectTidy(CDialog& dialog, int anyId) {
  ExpectNothingCut(&dialog);
  QWidget* area = dialog.GetDlgItem(anyId)->parentWidget();
  QList<QWidget*> controls;
  QList<QGroupBox*> groups;
  for (QWidget* control : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!control->isVisible()) continue;
    if (auto* group = qobject_cast<QGroupBox*>(control))
      groups << group;
    else
      controls << control;
  }
  ASSERT_FALSE(controls.isEmpty());
  for (QWidget* control : controls) {
    const std::string name = control->objectName().toStdString() + " " +
                             control->property("text").toString().toStdString();
    EXPECT_TRUE(area->rect().contains(control->geometry())) << name;
    for (QWidget* other : controls)
      if (other != control) {
        EXPECT_FALSE(control->geometry().intersects(other->geometry()))
            << name << " over " << other->objectName().toStdString();
      }
    EXPECT_GE(control->height(), control->fontMetrics().height()) << name;
    EXPECT_LE(NeededWidth(control), control->width()) << name;
    // Inside the group box it begins in, below the box's title.
    for (QGroupBox* group : groups) {
      if (!group->geometry().contains(control->geometry().topLeft())) continue;
      EXPECT_TRUE(group->geometry().contains(control->geometry())) << name;
      EXPECT_GE(control->y(), group->y() + group->fontMetrics().height()) << name;
    }
  }
  for (QGroupBox* group : groups) {
    EXPECT_TRUE(area->rect().contains(group->geometry()));
    for (QGroupBox* other : groups)
      if (other != group) {
        EXPECT_FALSE(group->geometry().intersects(other->geometry()));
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
