// The three cell editors over a real rich list, off screen: typing into
// the cell, Escape and Enter, valid characters and the warning beep, the
// choice list's reports, the date form, the editor-open report and the
// list's end while an editor is open.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>

#include "device_clock.h"
#include "device_sound.h"
#include "geo_message_box.h"
#include "rich_list_fixture.h"
#include "ui/combo_in_place.h"
#include "ui/date_time_in_place.h"
#include "ui/edit_in_place.h"

namespace {

// Taps cells of a real rich list and works the editor that opens over them: a choice list in the
// rows of m_choiceRows, a date picker in the columns of m_dateColumns, otherwise a text box. The
// tests watch two things that may change at different moments, the cell's text and the edits
// reported to the parent. An editor's closing is posted, so ProcessPosted has to run before a test
// can expect that none is open.
constexpr WPARAM kId = RichListFixture::kListId;

TEST(TextBoxEditor, WritesEachCharacterAtOnceAndEndsWithEnterOrEscape) {
  // Both keys end the edit with one report; Escape first puts the old text back, so the report
  // then carries "道路".
  const struct {
    const char* name;
    Qt::Key key;
    std::wstring reported;
  } cases[] = {{"enter", Qt::Key_Return, L"乙丙"}, {"escape", Qt::Key_Escape, L"道路"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RichListFixture f;
    f.Tap(0, 0);
    QLineEdit* box = f.TextBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "道路");
    EXPECT_EQ(box->selectedText(), "道路");
    EXPECT_TRUE(box->hasFocus());
    // The whole old text is selected, so the first character replaces it and the second is added.
    Type(box, "乙");
    EXPECT_EQ(f.Text(0, 0), L"乙");
    Type(box, "丙");
    EXPECT_EQ(f.Text(0, 0), L"乙丙");
    // The cell already shows the new text, but the parent hears of it only when the edit ends.
    EXPECT_TRUE(f.parent.edits.empty());

    QTest::keyClick(box, c.key);
    EXPECT_EQ(f.parent.edits, (std::vector<ReportedEdit>{{kId, 0, 0, c.reported}}));
    EXPECT_EQ(f.Text(0, 0), c.reported);
    ProcessPosted();
    EXPECT_EQ(f.Open(), Editor::None);
  }
}

TEST(TextBoxEditor, ValidCharactersRefuseOthersWithTheWarningBeep) {
  RichListFixture f;
  f.list->m_validChars = L"0123456789.";
  f.list->SetItemText(0, 3, L"12");
  f.Tap(0, 3);
  QLineEdit* box = f.TextBox();
  ASSERT_NE(box, nullptr);
  ClearPlayedSounds();
  // Drops the selection; without it the "3" would replace "12" instead of following it.
  QTest::keyClick(box, Qt::Key_End);
  // "3" and "." are accepted and "a" is refused, which gives "123." and exactly one beep.
  QTest::keyClicks(box, "3a.");
  EXPECT_EQ(box->text(), "123.");
  EXPECT_EQ(f.Text(0, 3), L"123.");
  EXPECT_EQ(PlayedBeeps(), (std::vector<unsigned int>{MB_ICONEXCLAMATION}));
  // Backspace is an editing key and passes although it is not among the valid characters.
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(box->text(), "123");
  EXPECT_EQ(f.Text(0, 3), L"123");

  // The rows build on one another, starting from "123". A paste with one invalid character is
  // refused as a whole, so "1a" does not even leave its "1"; "4.5" is added at the end.
  const struct {
    const char* clipboard;
    const char* after;
  } pastes[] = {{"1a", "123"}, {"", "123"}, {"4.5", "1234.5"}};
  for (const auto& p : pastes) {
    SCOPED_TRACE(p.clipboard);
    QGuiApplication::clipboard()->setText(p.clipboard);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), p.after);
    EXPECT_EQ(f.Text(0, 3), QString(p.after).toStdWString());
  }
  // Still the one beep from typing: the refused paste made no sound.
  EXPECT_EQ(PlayedBeeps().size(), 1u);
}

TEST(TextBoxEditor, ReportsANewWindowAndReusesOneNotYetClosed) {
  RichListFixture f;
  f.Tap(0, 0);
  ASSERT_EQ(f.Open(), Editor::Text);
  EXPECT_TRUE(f.list->GetRowDeselect());
  EXPECT_EQ(f.list->GetSelectedRow(), -1);  // the row gave up its selection

  // The tap on row 1 ends the edit; its own text box waits for the next tap.
  f.Tap(1, 0);
  EXPECT_FALSE(f.list->GetRowDeselect());
  EXPECT_EQ(f.list->GetSelectedRow(), 1);
  EXPECT_EQ(f.parent.edits, (std::vector<ReportedEdit>{{kId, 0, 0, L"道路"}}));
  ProcessPosted();
  EXPECT_EQ(f.Open(), Editor::None);
  f.Tap(1, 0);
  ASSERT_EQ(f.Open(), Editor::Text);
  EXPECT_EQ(f.TextBox()->text(), "河流");
  EXPECT_TRUE(f.list->GetRowDeselect());
}

TEST(CellEditors, EndCleanlyWhenTheirListIsDestroyed) {
  const struct {
    const char* name;
    int row, column;
    Editor editor;
  } cases[] = {{"text box", 0, 0, Editor::Text},
               {"choice list", 1, 0, Editor::Choice},
               {"date picker", 0, 2, Editor::Date}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = std::make_unique<RichListFixture>();
    f->parent.choices = {L"点", L"线"};
    f->list->m_choiceRows = {1};
    f->list->m_dateColumns = {2};
    f->Tap(c.row, c.column);
    ASSERT_EQ(f->Open(), c.editor);
    // Leaves a change under way, so that the destruction meets an editor with unfinished input.
    Type(QApplication::focusWidget(), "1");
    // The choice list reports typing at once and the text box does not, so the count is compared
    // with this one rather than with zero.
    const size_t reported = f->parent.edits.size();
    // Only the list goes; the parent lives on and would record a report sent during the
    // destruction.
    delete f->list;
    ProcessPosted();
    EXPECT_EQ(f->parent.edits.size(), reported);
    f.reset();

    // The next list makes the editor afresh.
    RichListFixture g;
    g.parent.choices = {L"点", L"线"};
    g.list->m_choiceRows = {1};
    g.list->m_dateColumns = {2};
    g.Tap(c.row, c.column);
    EXPECT_EQ(g.Open(), c.editor);
  }
}

TEST(CellEditors, CarryTheirStylesAsProperties) {
  const struct {
    int row, column;
    const char* property;
  } cases[] = {{0, 0, "autoHScroll"},    {0, 0, "autoVScroll"}, {0, 0, "keepSelection"},
               {1, 0, "alwaysOpenList"}, {1, 0, "autoHScroll"}, {0, 2, "rightAlignedDropDown"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.property);
    RichListFixture f;
    f.parent.choices = {L"点"};
    f.list->m_choiceRows = {1};
    f.list->m_dateColumns = {2};
    f.Tap(c.row, c.column);
    const QWidget* editor = nullptr;
    // The open editor is a direct child of the viewport, and hidden children are passed over.
    for (QWidget* child : f.list->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isVisible()) editor = child;
    }
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->property(c.property).toBool());
  }
}

TEST(TextBoxEditor, ScrollingEndsTheEdit) {
  // Thirty rows give the vertical scroll bar something to scroll.
  RichListFixture f(30);
  f.Tap(0, 0);
  ASSERT_EQ(f.Open(), Editor::Text);
  Type(f.TextBox(), "桥");
  f.list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(f.parent.edits, (std::vector<ReportedEdit>{{kId, 0, 0, L"桥"}}));
  ProcessPosted();
  EXPECT_EQ(f.Open(), Editor::None);
}

TEST(TextBoxEditor, LiesOverTheWholeColumnScrolledIntoView) {
  RichListFixture f;
  f.list->setGeometry(0, 0, 180, 200);  // column 2 sticks out on the right
  const int client = f.list->viewport()->width();
  // Columns are 70 pixels wide, so column 2 runs from 140 to 210; a narrower client area is what
  // cuts it off.
  ASSERT_LT(client, 210);
  f.TapAt(QPoint(client - 20, f.Cell(0, 2).center().y()));
  ASSERT_EQ(f.Open(), Editor::Text);
  // The list has scrolled sideways just far enough for column 2 to end at the right edge of the
  // view.
  EXPECT_EQ(f.TextBox()->geometry(),
            QRect(client - 70, f.Cell(0, 2).top(), 70, f.list->rowHeight(0)));

  // A column left of the view is brought to its left edge.
  f.list->horizontalScrollBar()->setValue(f.list->horizontalScrollBar()->maximum());
  f.TapAt(QPoint(client - 20, f.Cell(1, 3).center().y()));  // ends the first edit
  ProcessPosted();
  // Column 1 now lies from -30 to 40, so the tap goes near its right end, the part still in view.
  f.list->horizontalScrollBar()->setValue(100);
  f.TapAt(QPoint(f.Cell(1, 1).right() - 3, f.Cell(1, 1).center().y()));
  ASSERT_EQ(f.Open(), Editor::Text);
  EXPECT_EQ(f.TextBox()->geometry().left(), 0);
  EXPECT_EQ(f.TextBox()->geometry().width(), 70);
}

TEST(ChoiceEditor, ReportsEveryPickAndEditAndClosesOnTheNextTap) {
  RichListFixture f;
  f.parent.choices = {L"点", L"线", L"面"};
  f.list->m_choiceRows = {2};
  f.Tap(2, 1);
  ASSERT_EQ(f.Open(), Editor::Choice);
  // The parent is asked once for the choices, with the tapped row.
  EXPECT_EQ(f.parent.choiceRequests, std::vector<WPARAM>{2});
  CComboInPlace& combo = CComboInPlace::Shared();
  QListWidget* choices = combo.GetChoiceList();
  EXPECT_EQ(choices->count(), 3);
  EXPECT_EQ(choices->currentRow(), 1);  // the cell's "线"
  EXPECT_EQ(combo.GetEdit()->text(), "线");
  EXPECT_TRUE(f.parent.edits.empty());
  EXPECT_TRUE(f.list->GetRowDeselect());
  EXPECT_EQ(f.list->GetSelectedRow(), -1);

  const QRect third = choices->visualItemRect(choices->item(2));
  QTest::mouseClick(choices->viewport(), Qt::LeftButton, {}, third.center());
  EXPECT_EQ(f.Text(2, 1), L"面");
  Type(combo.GetEdit(), "积");
  EXPECT_EQ(f.Text(2, 1), L"面积");
  // Unlike the text box, the choice list reports at each change: once for the pick and once for
  // the character typed after it.
  EXPECT_EQ(f.parent.edits, (std::vector<ReportedEdit>{{kId, 2, 1, L"面"}, {kId, 2, 1, L"面积"}}));

  f.Tap(0, 3);
  ProcessPosted();
  EXPECT_EQ(combo.GetWindow(), nullptr);
}

TEST(ChoiceEditor, AfterEscapeReportsTheTextTheCellHadBefore) {
  RichListFixture f;
  f.parent.choices = {L"点", L"线"};
  f.list->m_choiceRows = {0};
  f.Tap(0, 1);
  CComboInPlace& combo = CComboInPlace::Shared();
  ASSERT_NE(combo.GetWindow(), nullptr);
  // Escape gives the focus back to the list but leaves the choice list there to be tapped.
  QTest::keyClick(combo.GetEdit(), Qt::Key_Escape);
  EXPECT_TRUE(f.list->hasFocus());
  QListWidget* choices = combo.GetChoiceList();
  QTest::mouseClick(choices->viewport(), Qt::LeftButton, {},
                    choices->visualItemRect(choices->item(0)).center());
  // The tap was on "点", yet both the report and the cell carry "线", the text from before.
  EXPECT_EQ(f.parent.edits, (std::vector<ReportedEdit>{{kId, 0, 1, L"线"}}));
  EXPECT_EQ(f.Text(0, 1), L"线");
}

QDate Today() {
  SYSTEMTIME now{};
  // SYSTEMTIME counts months from 1, as QDate does, so the fields pass over unchanged.
  GetLocalTime(&now);
  return QDate(now.wYear, now.wMonth, now.wDay);
}

TEST(DateEditor, OpensOnTheCellsDateOrOnToday) {
  // Only four, two and two digits joined by hyphens are read as a date. A missing zero, slashes or
  // a trailing blank make the picker open on today.
  const struct {
    const wchar_t* cell;
    QDate opens;
  } cases[] = {
      {L"2016-06-01", QDate(2016, 6, 1)}, {L"2016-6-1", Today()}, {L"2016/06/01", Today()},
      {L"2016-06-01 ", Today()},          {L"", Today()},         {L"二〇一六年六月一日", Today()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromWCharArray(c.cell).toStdString());
    RichListFixture f;
    f.list->m_dateColumns = {2};
    f.list->SetItemText(1, 2, c.cell);
    f.Tap(1, 2);
    ASSERT_EQ(f.Open(), Editor::Date);
    EXPECT_EQ(CDateTimeCtrlInPlace::Shared().GetWindow()->date(), c.opens);
  }
}

TEST(DateEditor, WritesThePickedDateOnlyAfterTheCalendarClosed) {
  RichListFixture f;
  f.list->m_dateColumns = {2};
  // This form differs from the one the picker writes, so even rewriting the same date would show.
  f.list->SetItemText(0, 2, L"2016-6-1");
  f.Tap(0, 2);
  QDateEdit* picker = CDateTimeCtrlInPlace::Shared().GetWindow();
  ASSERT_NE(picker, nullptr);

  // Left without the calendar: the cell keeps its text.
  picker->setDate(QDate(2016, 2, 1));
  f.Tap(1, 0);
  ProcessPosted();
  // The tap that leaves the picker opens the next editor at once, whereas one that leaves a text
  // box only ends the edit.
  EXPECT_EQ(f.Open(), Editor::Text);
  EXPECT_EQ(f.Text(0, 2), L"2016-6-1");
  QTest::keyClick(f.TextBox(), Qt::Key_Return);
  ProcessPosted();

  f.Tap(0, 2);
  ASSERT_EQ(f.Open(), Editor::Date);
  // Four pixels from the right edge, on the arrow that drops the calendar.
  QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
  QCalendarWidget* calendar = picker->calendarWidget();
  ASSERT_TRUE(calendar->isVisible());
  EXPECT_EQ(calendar->window()->geometry().right(),
            picker->mapToGlobal(picker->rect().topRight()).x());
  calendar->setSelectedDate(QDate(2016, 2, 1));
  // Selecting a date does not close the calendar; Return confirms it. The key goes to the child
  // that holds the focus, if there is one.
  QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Return);
  ProcessPosted();
  // The date is written with leading zeros, the form the picker can read again.
  EXPECT_EQ(f.Text(0, 2), L"2016-02-01");
  EXPECT_EQ(f.Open(), Editor::None);
  EXPECT_TRUE(f.parent.edits.size() == 1u);  // the text box's, none of the picker
}

}  // namespace
