#pragma once
// How the tests work the data-dictionary dialogs as a user would: find a
// control by its id, type into it, press buttons, pick a list entry, and
// read the message boxes shown meanwhile.

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/message_box.h"

template <class Control = QWidget>
Control* Item(CDialog& dialog, int id) {
  auto* control = dynamic_cast<Control*>(dialog.GetDlgItem(id));
  EXPECT_NE(control, nullptr) << id;
  return control;
}

inline void Press(CDialog& dialog, int id) {
  QTest::mouseClick(Item<QPushButton>(dialog, id), Qt::LeftButton);
}

inline void SetText(CDialog& dialog, int id, const QString& text) {
  Item<QLineEdit>(dialog, id)->setText(text);
}

inline QString TextOf(CDialog& dialog, int id) {
  QWidget* control = dialog.GetDlgItem(id);
  if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
  if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) return lines->toPlainText();
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
  ADD_FAILURE() << "no text box " << id;
  return {};
}

// Picks the entry of that text, as a tap in the open list does.
inline void Choose(CDialog& dialog, int id, const QString& text) {
  auto* combo = Item<QComboBox>(dialog, id);
  const int index = combo->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  combo->setCurrentIndex(index);
}

inline QStringList EntriesOf(CDialog& dialog, int id) {
  QStringList texts;
  auto* combo = Item<QComboBox>(dialog, id);
  for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  return texts;
}

// The texts of the boxes shown since the last call, oldest first; every one
// an OK box.
inline std::vector<std::wstring> TakeMessages() {
  std::vector<std::wstring> texts;
  for (const Geo_MessageBoxRecord& box : ShownMessageBoxes()) {
    EXPECT_EQ(box.type, MB_OK);
    texts.push_back(box.text);
  }
  ClearMessageBoxScript();
  return texts;
}

using Messages = std::vector<std::wstring>;
