// The input dialog: its template, refusing an empty entry, the sorted
// choices, typed Chinese text, and the soft input panel's life.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <list>

#include "geodesy/control_point.h"
#include "resources/resource_ids.h"
#include "screen_mode.h"
#include "ui/dlg_input.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "ui/soft_input_panel.h"

namespace {

// Runs the input dialog modally and works it from within. Each test gives ScriptDialog a script
// for template CDlgInput::IDD before it calls DoModal; the script uses the helpers to type, press
// and read while the dialog is open. What the dialog hands back is checked on the CDlgInput object
// after DoModal has returned.
QComboBox* Entry(CDialog& dialog) {
  return static_cast<QComboBox*>(dialog.GetDlgItem(CDlgInput::IDC_COMBO_INPUT));
}

// Chinese text arrives as the input method commits it.
void Type(CDialog& dialog, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  // sendEvent delivers before it returns, so the text stands in the entry when the next step of a
  // script runs.
  QCoreApplication::sendEvent(Entry(dialog)->lineEdit(), &event);
}

void Press(CDialog& dialog, int id) {
  // The cast is unchecked: the id must belong to a push button of this dialog.
  QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(id)), Qt::LeftButton);
}

QStringList ListOf(QComboBox* combo) {
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i) {
    texts << combo->itemText(i);
  }
  return texts;
}

std::vector<ControlPoint> PointsNamed(std::initializer_list<const wchar_t*> names) {
  std::vector<ControlPoint> points;
  for (const wchar_t* name : names) {
    ControlPoint point;
    point.name = name;
    points.push_back(point);
  }
  return points;
}

TEST(InputDialog, IsTemplate506CentredAtItsTemplateSize) {
  // The positions are those of a box centred on 240 by 320, halves dropped: (240 - 202) / 2 = 19
  // and (320 - 95) / 2 = 112. In high resolution it is 480 by 640: (480 - 405) / 2 = 37 and (640 -
  // 191) / 2 = 224.
  const struct {
    bool hiRes;
    QRect geometry;
  } cases[] = {{false, {19, 112, 202, 95}}, {true, {37, 224, 405, 191}}};
  for (const auto& c : cases) {
    ScreenMode mode(c.hiRes);
    ScriptDialog(CDlgInput::IDD, [&](CDialog& dialog) {
      EXPECT_EQ(dialog.geometry(), c.geometry);
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("输入名称"));
      EXPECT_TRUE(Entry(dialog)->isEditable());
      EXPECT_EQ(static_cast<QPushButton*>(dialog.GetDlgItem(IDOK))->text(), QStringLiteral("确定"));
      EXPECT_EQ(static_cast<QPushButton*>(dialog.GetDlgItem(IDCANCEL))->text(),
                QStringLiteral("取消"));
    });
    CDlgInput dialog(nullptr);
    EXPECT_EQ(dialog.GetTemplateId(), IDD_INPUT);
    dialog.DoModal();
  }
}

TEST(InputDialog, RefusesAnEmptyEntryEveryTimeAndReturnsTheTypedText) {
  ScriptDialog(CDlgInput::IDD, [](CDialog& dialog) {
    // The counter doubles as the expected number of message boxes, so each refused press must add
    // exactly one. A failing ASSERT leaves only this script, not the test around it.
    for (std::size_t tries = 1; tries <= 3; ++tries) {
      Press(dialog, IDOK);
      ASSERT_EQ(ShownMessageBoxes().size(), tries);
      EXPECT_EQ(ShownMessageBoxes().back().text, L"请输入内容");
      EXPECT_TRUE(dialog.isVisible());
    }
    Type(dialog, QStringLiteral("西门控制点"));
    Press(dialog, IDOK);
  });
  CDlgInput dialog(nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetResultText(), L"西门控制点");
  EXPECT_EQ(ShownMessageBoxes().size(), 3u);
}

TEST(InputDialog, OffersTheChoicesSortedWhateverTheirOrder) {
  QStringList list;
  // A value the dialog cannot yield here, so the later comparison with an empty string also proves
  // that the script ran.
  QString entry = QStringLiteral("unread");
  ScriptDialog(CDlgInput::IDD, [&](CDialog& dialog) {
    list = ListOf(Entry(dialog));
    entry = Entry(dialog)->currentText();
    // Index 2 counts in the sorted list and means "P2"; in the order given to SetChoices it would
    // be "北门".
    Entry(dialog)->setCurrentIndex(2);
    Press(dialog, IDOK);
  });
  CDlgInput dialog(nullptr);
  dialog.SetChoices(PointsNamed({L"中山路", L"P2", L"北门", L"p1", L"控制点", L"P10"}));
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Case is ignored and digits compare one by one, so "P10" precedes "P2". The Chinese names
  // follow their pinyin (bei, kong, zhong); by code point "中山路" would come first of the three.
  EXPECT_EQ(list, (QStringList{"p1", "P10", "P2", "北门", "控制点", "中山路"}));
  EXPECT_EQ(entry, QString());
  EXPECT_EQ(dialog.GetResultText(), L"P2");
}

TEST(InputDialog, TakesChoicesFromAnyListOfNamedRecords) {
  struct Named {
    std::wstring name;
    int id;
  };
  QStringList list;
  ScriptDialog(CDlgInput::IDD, [&](CDialog& dialog) { list = ListOf(Entry(dialog)); });
  CDlgInput dialog(nullptr);
  // Repeated calls add up and the empty list clears nothing; the sorting covers the entries of all
  // three calls.
  dialog.SetChoices(std::list<Named>{{L"b", 1}, {L"a", 2}});
  dialog.SetChoices(std::list<Named>{});
  dialog.SetChoices(std::list<Named>{{L"c", 3}});
  dialog.DoModal();
  EXPECT_EQ(list, (QStringList{"a", "b", "c"}));
}

TEST(InputDialog, WithoutChoicesTheListIsEmptyAndTypedTextIsTaken) {
  ScriptDialog(CDlgInput::IDD, [](CDialog& dialog) {
    EXPECT_EQ(Entry(dialog)->count(), 0);
    Type(dialog, QStringLiteral("新坐标系"));
    QTest::keyClicks(Entry(dialog)->lineEdit(), QStringLiteral(" 2"));
    QTest::keyClick(Entry(dialog)->lineEdit(), Qt::Key_Return);
  });
  CDlgInput dialog(nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetResultText(), L"新坐标系 2");
  EXPECT_EQ(Entry(dialog)->count(), 0);  // Enter confirms; it adds nothing to the list
}

TEST(InputDialog, KeepsTheSoftInputPanelUpUntilItIsDestroyedAlsoAfterCancel) {
  // Starts with the panel down, so that its rise can only come from the dialog.
  SipShowIM(SIPF_OFF);
  bool upWhileOpen = false;
  ScriptDialog(CDlgInput::IDD, [&](CDialog& dialog) {
    upWhileOpen = SipIsShown();
    Type(dialog, QStringLiteral("不要"));
    Press(dialog, IDCANCEL);
  });
  {
    // The inner block sets the moment of destruction: the panel must outlast DoModal and go down
    // only with the object.
    CDlgInput dialog(nullptr);
    EXPECT_FALSE(SipIsShown());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(upWhileOpen);
    EXPECT_TRUE(SipIsShown());
    // The text typed before Cancel is not handed over.
    EXPECT_EQ(dialog.GetResultText(), L"");
  }
  EXPECT_FALSE(SipIsShown());
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

}  // namespace
