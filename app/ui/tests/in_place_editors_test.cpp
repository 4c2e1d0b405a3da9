// The three cell editors over a real rich list, off screen: typing into
// the cell, Escape and Enter, valid characters and the warning beep, the
// choice list's reports, the date form, the editor-open report and the
// list's end while an editor is open.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "combo_in_place.h"
#include "date_time_in_place.h"
#include "device_clock.h"
#include "device_sound.h"
#include "edit_in_place.h"
#include "geo_message_box.h"
#include "rich_list_fixture.h"

namespace {

constexpr WPARAM kId = RichListFixture::kListId;

TEST(TextBoxEditor, WritesEachCharacterAtOnceAndEndsWithEnterOrEscape) {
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
    Type(box, "乙");
    EXPECT_EQ(f.Text(0, 0), L"乙");
    Type(box, "丙");
    EXPECT_EQ(f.Text(0, 0), L"乙丙");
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
  QTest::keyClick(box, Qt::Key_End);
  QTest::keyClicks(box, "3a.");
  EXPECT_EQ(box->text(), "123.");
  EXPECT_EQ(f.Text(0, 3), L"123.");
  EXPECT_EQ(PlayedBeeps(), (std::vector<unsigned int>{MB_ICONEXCLAMATION}));
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(box->text(), "123");
  EXPECT_EQ(f.Text(0, 3), L"123");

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

TEST(TextBoxEditor, EndsCleanlyWhenItsListIsDestroyed) {
  auto f = std::make_unique<RichListFixture>();
  f->Tap(0, 0);
  ASSERT_EQ(f->Open(), Editor::Text);
  Type(f->TextBox(), "新");
  delete f->list;
  ProcessPosted();
  EXPECT_TRUE(f->parent.edits.empty());
  f.reset();

  // The next list makes its text box afresh.
  RichListFixture g;
  g.Tap(2, 0);
  ASSERT_EQ(g.Open(), Editor::Text);
  EXPECT_EQ(g.TextBox()->text(), "电杆");
}

TEST(ChoiceEditor, ReportsEveryPickAndEditAndClosesOnTheNextTap) {
  RichListFixture f;
  f.parent.choices = {L"点", L"线", L"面"};
  f.list->m_choiceRows = {2};
  f.Tap(2, 1);
  ASSERT_EQ(f.Open(), Editor::Choice);
  EXPECT_EQ(f.parent.choiceRequests, std::vector<WPARAM>{2});
  CComboInPlace& combo = CComboInPlace::Shared();
  QListWidget* choices = combo.GetChoiceList();
  EXPECT_EQ(choices->count(), 3);
  EXPECT_EQ(choices->currentRow(), 1);  // the cell's "线"
  EXPECT_EQ(combo.GetEdit()->text(), "线");
  EXPECT_TRUE(f.parent.edits.empty());

  const QRect third = choices->visualItemRect(choices->item(2));
  QTest::mouseClick(choices->viewport(), Qt::LeftButton, {}, third.center());
  EXPECT_EQ(f.Text(2, 1), L"面");
  Type(combo.GetEdit(), "积");
  EXPECT_EQ(f.Text(2, 1), L"面积");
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
  QTest::keyClick(combo.GetEdit(), Qt::Key_Escape);
  EXPECT_TRUE(f.list->hasFocus());
  QListWidget* choices = combo.GetChoiceList();
  QTest::mouseClick(choices->viewport(), Qt::LeftButton, {},
                    choices->visualItemRect(choices->item(0)).center());
  EXPECT_EQ(f.parent.edits, (std::vector<ReportedEdit>{{kId, 0, 1, L"线"}}));
  EXPECT_EQ(f.Text(0, 1), L"线");
}

QDate Today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return QDate(now.wYear, now.wMonth, now.wDay);
}

TEST(DateEditor, OpensOnTheCellsDateOrOnToday) {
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
  f.list->SetItemText(0, 2, L"2016-6-1");
  f.Tap(0, 2);
  QDateEdit* picker = CDateTimeCtrlInPlace::Shared().GetWindow();
  ASSERT_NE(picker, nullptr);

  // Left without the calendar: the cell keeps its text.
  picker->setDate(QDate(2016, 2, 1));
  f.Tap(1, 0);
  ProcessPosted();
  EXPECT_EQ(f.Open(), Editor::Text);
  EXPECT_EQ(f.Text(0, 2), L"2016-6-1");
  QTest::keyClick(f.TextBox(), Qt::Key_Return);
  ProcessPosted();

  f.Tap(0, 2);
  ASSERT_EQ(f.Open(), Editor::Date);
  QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
  QCalendarWidget* calendar = picker->calendarWidget();
  ASSERT_TRUE(calendar->isVisible());
  calendar->setSelectedDate(QDate(2016, 2, 1));
  QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Return);
  ProcessPosted();
  EXPECT_EQ(f.Text(0, 2), L"2016-02-01");
  EXPECT_EQ(f.Open(), Editor::None);
  EXPECT_TRUE(f.parent.edits.size() == 1u);  // the text box's, none of the picker
}

}  // namespace
