// The meter tab and its three pages off screen: the month labels, the
// reading check, the fee, the commands against the store and the
// data-server simulator, and the layout on both screens. With
// OMBRIX_UI_PICTURES naming a folder, each page is also saved there.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "dialog_tidiness.h"
#include "map_comm.h"
#include "meter_fixture.h"
#include "meters/dlg_fill_meter.h"
#include "meters/dlg_meter_info.h"
#include "meters/dlg_meter_static.h"
#include "meters/dlg_tab_meter.h"
#include "meters/meter_store.h"
#include "screen_mode.h"
#include "ui/list_ctrl_cl.h"
#include "ui/tab_sheet.h"
#include "ui_pictures.h"

namespace meter_test {
namespace {

using Fill = CDlgFillMeter;
using Stats = CDlgMeterStatic;

// A year the year combos offer: they hold the twelve years up to this one.
int LastYear() { return Fill::GetReadingDate().year - 1; }
QString LastYearText() { return QString::number(LastYear()); }

// A control that is no label is taken for an edit field without a check, so only ids of those two
// kinds may be passed; the tests read combos through pointers of their own.
QString Text(CDialog& page, int id) {
  QWidget* control = page.GetDlgItem(id);
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  return static_cast<QLineEdit*>(control)->text();
}

// setText replaces the whole content and sends no key events, so nothing typed earlier remains in
// the field.
void Type(CDialog& page, int id, const QString& text) {
  static_cast<QLineEdit*>(page.GetDlgItem(id))->setText(text);
}

// The click goes straight to the button, so a test can press one on a page whose tab is not
// selected. The command has run by the time this returns, which is why checks can follow at once.
void Press(CDialog& page, int id) {
  QTest::mouseClick(static_cast<QPushButton*>(page.GetDlgItem(id)), Qt::LeftButton);
}

// A missing entry ends only this helper, not the test that called it: the failure is recorded and
// the test goes on with the combo unchanged.
void Choose(CDialog& page, int id, const QString& text) {
  auto* combo = static_cast<QComboBox*>(page.GetDlgItem(id));
  const int index = combo->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  combo->setCurrentIndex(index);
}

// Boxes() hands over the message boxes shown since its last call and forgets them, so each check
// covers just the steps since the one before. Without a link the pages still compute and store, so
// tests that need no server open the dialog with none.
class MeterDialogs : public MeterLinkTest {
 protected:
  // The tab dialog shown, on `link`.
  std::unique_ptr<CDlgTabMeter> Open(CMapComm* link = nullptr,
                                     const Geo_string& customer = L"0012-3456") {
    auto dialog = std::make_unique<CDlgTabMeter>(customer, link, nullptr);
    // OnInitDialog adds the pages to the sheet and gives the reading page its customer. It runs
    // through show(), not through the constructor, and must be done before a test touches a
    // control.
    dialog->show();
    return dialog;
  }
};

TEST_F(MeterDialogs, TheTabOpensOnTheCustomerPageWithTheGivenCustomer) {
  auto dialog = Open(nullptr, L"A-778");
  // The constructor registers the dialog and the destructor takes it out again, so this is checked
  // here and once more after the reset at the end.
  EXPECT_EQ(MeterTabDlg(), dialog.get());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("抄表"));
  QTabBar* tabs = dialog->GetSheet()->GetTabBar();
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("水表信息"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("抄表"));
  EXPECT_EQ(tabs->tabText(2), QStringLiteral("抄表统计"));
  EXPECT_TRUE(dialog->GetInfoPage()->isVisible());
  EXPECT_FALSE(dialog->GetFillPage()->isVisible());
  EXPECT_EQ(Text(*dialog->GetFillPage(), Fill::IDC_CUSTOMER), QStringLiteral("A-778"));
  auto* list =
      static_cast<CListCtrlCl*>(dialog->GetInfoPage()->GetDlgItem(CDlgMeterInfo::IDC_LIST));
  // The names stand in column 0 before any record has come; a record fills column 1.
  ASSERT_EQ(list->GetItemCount(), 11);
  EXPECT_EQ(list->GetItemText(3, 0), L"用水地址");
  EXPECT_EQ(list->GetItemText(10, 0), L"水价3");
  // Today's month names the rows, and is the one chosen.
  const Fill::ReadingDate today = Fill::GetReadingDate();
  Geo_string label;
  label.format(L"%d年%d月读数", today.year, today.month);
  EXPECT_EQ(Text(*dialog->GetFillPage(), Fill::IDC_LABEL_READING).toStdWString(), label);
  auto* year = static_cast<QComboBox*>(dialog->GetFillPage()->GetDlgItem(Fill::IDC_YEAR));
  ASSERT_EQ(year->count(), 12);
  EXPECT_EQ(year->currentText(), QString::number(today.year));
  // The years run back from today's: in 2024 the last of the twelve would be 2013.
  EXPECT_EQ(year->itemText(11), QString::number(today.year - 11));
  EXPECT_EQ(
      static_cast<QComboBox*>(dialog->GetFillPage()->GetDlgItem(Fill::IDC_MONTH))->currentText(),
      QString::number(today.month));
  dialog.reset();
  EXPECT_EQ(MeterTabDlg(), nullptr);
}

// January 2014 puts all the earlier months into 2013, March only the third one back, and December
// 2020 none, so the change of year is met at different distances.
TEST_F(MeterDialogs, MonthLabelsReachBackIntoTheYearBefore) {
  auto dialog = Open();
  Fill& page = *dialog->GetFillPage();
  const struct {
    int year, month;
    const char* labels[6];  // 1362, 1363, 1361, 1359, 1358, 1357
  } cases[] = {
      {2014,
       1,
       {"2014年1月读数", "2014年1月用水量", "2013年12月读数", "2013年12月用水量",
        "2013年11月用水量", "2013年10月用水量"}},
      {2014,
       3,
       {"2014年3月读数", "2014年3月用水量", "2014年2月读数", "2014年2月用水量", "2014年1月用水量",
        "2013年12月用水量"}},
      {2020,
       12,
       {"2020年12月读数", "2020年12月用水量", "2020年11月读数", "2020年11月用水量",
        "2020年10月用水量", "2020年9月用水量"}},
  };
  // These ids stand in the order of the texts in each case: reading and usage of the month,
  // reading and usage of the month before, then the usages two and three months back. The loop
  // pairs them by index, so both lists must change together.
  const int ids[] = {Fill::IDC_LABEL_READING, Fill::IDC_LABEL_USAGE,   Fill::IDC_LABEL_LAST_READING,
                     Fill::IDC_LABEL_USAGE_1, Fill::IDC_LABEL_USAGE_2, Fill::IDC_LABEL_USAGE_3};
  for (const auto& c : cases) {
    page.SetMonthLabels(c.year, c.month);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(Text(page, ids[i]), QString::fromUtf8(c.labels[i])) << c.year << "/" << c.month;
  }
}

TEST_F(MeterDialogs, AverageAndFee) {
  auto dialog = Open();
  Fill& page = *dialog->GetFillPage();
  Comm_Meter meter = Customer(L"A1", 2014, 1);
  meter.amtpre3 = 10;
  meter.amtpre2 = 11;
  meter.amtpre = 13;
  page.SetRecord(meter);
  EXPECT_EQ(Text(page, Fill::IDC_LAST_READING), QStringLiteral("100.00"));
  EXPECT_EQ(Text(page, Fill::IDC_USAGE_3), QStringLiteral("10.00"));
  EXPECT_EQ(Text(page, Fill::IDC_USAGE_2), QStringLiteral("11.00"));
  EXPECT_EQ(Text(page, Fill::IDC_USAGE_1), QStringLiteral("13.00"));
  // The average of 10, 11 and 13 is 11.33; adding 0.5 and dropping the fraction gives 11, and the
  // last reading 100 makes it 111. The command fills in the reading and the usage and also takes
  // the reading into the record.
  Press(page, Fill::IDC_AVERAGE);
  EXPECT_EQ(Text(page, Fill::IDC_READING), QStringLiteral("111.00"));
  EXPECT_EQ(Text(page, Fill::IDC_USAGE), QStringLiteral("11.00"));
  EXPECT_EQ(page.GetRecord().numthis, 111.0f);

  // round(10.5 x 0.3) x (1.0 + 0.2) + round(10.5 x 0.7) x 2.5 = 3.6 + 17.5
  meter.numpre = 0;
  // With a last reading of 0 the usage equals the reading. A usage before of 10 keeps 10.5 inside
  // the limit, 0.5 against 3, so computing asks no question and the check for no message boxes can
  // hold.
  meter.amtpre = 10;
  page.SetRecord(meter);
  Type(page, Fill::IDC_READING, QStringLiteral("10.5"));
  Press(page, Fill::IDC_COMPUTE);
  EXPECT_EQ(Text(page, Fill::IDC_USAGE), QStringLiteral("10.50"));
  // The shares are 3.15 and 7.35, which round to 3 and 7 whole units before the prices apply.
  EXPECT_EQ(Text(page, Fill::IDC_FEE), QStringLiteral("21.10"));
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(MeterDialogs, AUsageFarFromTheLastAsksUntilConfirmed) {
  // The last reading 100, the usage before amtpre: a usage that differs
  // from it by 0.3 x amtpre or more asks.
  const struct {
    const char* typed;
    float amtpre;
    bool asks;
    float reading;  // taken once confirmed
  } cases[] = {
      {"113", 10, true, 113}, {"112.9", 10, false, 112.9f}, {"87", 10, true, 87},
      {"107", 10, true, 107}, {"107.1", 10, false, 107.1f}, {"100", 0, true, 100},
  };
  // Readings 113 and 107 give usages 13 and 7, both exactly 3 away from 10, so the limit itself
  // asks; 112.9 and 107.1 stay at 2.9 and pass. Reading 87 gives usage -13, which is 23 away. With
  // no usage before, the limit is 0 and even an equal usage of 0 asks.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case needs a dialog of its own, because a confirmation stays with the page and would
    // silence the question in the next case.
    auto dialog = Open();
    Fill& page = *dialog->GetFillPage();
    Comm_Meter meter = Customer(L"A1", 2014, 1);
    meter.amtpre = c.amtpre;
    page.SetRecord(meter);
    Type(page, Fill::IDC_READING, QString::fromUtf8(c.typed));
    if (c.asks) {
      // No: nothing is taken.
      QueueMessageBoxAnswer(IDNO);
      EXPECT_FALSE(page.CheckMeterReading());
      EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"水量异常！确定本月读数无误？"});
      // After a No the record keeps its old usage, and the field still shows the 12.50 that
      // SetRecord put there.
      EXPECT_EQ(page.GetRecord().amtthis, meter.amtthis);
      EXPECT_EQ(Text(page, Fill::IDC_USAGE), QStringLiteral("12.50"));
      QueueMessageBoxAnswer(IDYES);
    }
    EXPECT_TRUE(page.CheckMeterReading());
    // The refused question was already taken by the Boxes() call above, so the one counted here
    // belongs to the confirmed call.
    EXPECT_EQ(Boxes().size(), c.asks ? 1u : 0u);
    // The expected usage comes from the same single-precision subtraction: 112.9f - 100.0f is not
    // the float nearest to 12.9, so a literal 12.9f would fail the exact comparison.
    const float usage = c.reading - 100.0f;
    EXPECT_EQ(page.GetRecord().amtthis, usage);
    EXPECT_EQ(page.GetRecord().numthis, c.reading);
    EXPECT_EQ(Text(page, Fill::IDC_USAGE), QString::fromStdWString(Geo_string(usage, 2)));
    // Confirmed once, never asked again on this page.
    Type(page, Fill::IDC_READING, QStringLiteral("5000"));
    // Reading 5000 means a usage of 4900, far over the limit. A page that was confirmed before
    // takes it without a box; the others ask, get No and refuse, so the result equals c.asks.
    if (!c.asks) QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(page.CheckMeterReading(), c.asks);
    EXPECT_EQ(Boxes().size(), c.asks ? 0u : 1u);
  }
}

// Text that is no reading is refused by every command that takes one, with
// no question about the usage: nothing reaches the record, the store or
// the server. The reading typed next goes out alone.
TEST_F(MeterDialogs, AReadingThatIsNoNumberIsRefusedAndNothingIsStoredOrSent) {
  Connect(true);
  auto dialog = Open(&link);
  Fill& page = *dialog->GetFillPage();
  const Comm_Meter meter = Customer(L"0012-3456", 2014, 1);
  page.SetRecord(meter);
  // Besides letters and blanks these are a number with a tail, a decimal comma, a blank after the
  // sign, and 1e39, which is a well-formed number but beyond the range of a float.
  for (const char* typed : {"abc", "", "  ", "12a", "1,5", "- 3", "1e39"}) {
    // The average command is left out because it works out the reading itself and does not use the
    // typed text.
    for (const int command : {Fill::IDC_COMPUTE, Fill::IDC_READ, Fill::IDC_SEND}) {
      SCOPED_TRACE(std::string("\"") + typed + "\" " + std::to_string(command));
      Type(page, Fill::IDC_READING, QString::fromUtf8(typed));
      Press(page, command);
      // Exactly one box means that neither the usage question nor a success message followed the
      // refusal.
      EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"请输入数字！"});
      EXPECT_EQ(page.GetRecord().numthis, meter.numthis);
      EXPECT_EQ(page.GetRecord().amtthis, meter.amtthis);
      EXPECT_EQ(Text(page, Fill::IDC_USAGE), QStringLiteral("12.50"));
    }
  }
  // Opening a MeterStore creates a missing file, so its absence shows that none of the refused
  // commands got as far as the store.
  EXPECT_FALSE(fs::exists(Store()));
  EXPECT_EQ(link.sendBuf.used, 0);

  // Blanks around a number are accepted. The usage 11.5 is 1.5 away from the usage before, 10, so
  // no question comes between typing and sending.
  Type(page, Fill::IDC_READING, QStringLiteral(" 111.5 "));
  Press(page, Fill::IDC_SEND);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"数据已发送！"});
  // The frame reaches the simulator only while events are processed, so the test has to pump
  // before it looks.
  ASSERT_TRUE(PumpUntil([&] { return !FramesOfType(35).empty(); }));
  ASSERT_EQ(FramesOfType(35).size(), 1u);
  EXPECT_NE(FramesOfType(35)[0].find("\"numthis\":111.5,"), std::string::npos);
  EXPECT_EQ(Rows("select numthis,amtthis from MeterInfo"), "111.5|11.5\n");
}

// The limit is 0.3 x 0 = 0 and every difference reaches it, so the usages 0, 1 and 150 all ask.
// Each No leaves the page unconfirmed, and the next reading asks again.
TEST_F(MeterDialogs, WithNoUsageBeforeEveryReadingAsksUntilOneIsConfirmed) {
  auto dialog = Open();
  Fill& page = *dialog->GetFillPage();
  Comm_Meter meter = Customer(L"A1", 2014, 1);
  meter.amtpre = 0;
  page.SetRecord(meter);
  for (const char* typed : {"100", "101", "250"}) {
    Type(page, Fill::IDC_READING, typed);
    QueueMessageBoxAnswer(IDNO);
    Press(page, Fill::IDC_COMPUTE);
    EXPECT_EQ(Boxes().size(), 1u) << typed;
  }
  QueueMessageBoxAnswer(IDYES);
  Press(page, Fill::IDC_COMPUTE);
  EXPECT_EQ(Boxes().size(), 1u);
  // Another record keeps the confirmation.
  page.SetRecord(Customer(L"A2", 2014, 1));
  // The usage 800 against 10 would ask on a page not yet confirmed; the empty list of boxes shows
  // that SetRecord did not reset the confirmation.
  Type(page, Fill::IDC_READING, "900");
  Press(page, Fill::IDC_COMPUTE);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(page.GetRecord().amtthis, 800.0f);
}

// The link is logged in, so only the lack of a record can hold the four commands back. They do so
// silently: no box, no store file and no frame.
TEST_F(MeterDialogs, CommandsWaitForARecordButTheQuery) {
  Connect(true);
  auto dialog = Open(&link);
  Fill& page = *dialog->GetFillPage();
  Type(page, Fill::IDC_READING, "5");
  for (const int id : {Fill::IDC_COMPUTE, Fill::IDC_AVERAGE, Fill::IDC_READ, Fill::IDC_SEND})
    Press(page, id);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Text(page, Fill::IDC_USAGE), QString());
  EXPECT_FALSE(fs::exists(Store()));
  EXPECT_EQ(link.sendBuf.used, 0);

  // The query clears the values, names the chosen month and asks for it.
  page.SetRecord(Customer(L"A1", 2014, 1));
  Type(page, Fill::IDC_CUSTOMER, QStringLiteral("0012-3456"));
  Choose(page, Fill::IDC_YEAR, LastYearText());
  // January is chosen so that the label of the month before must step back into the previous year.
  Choose(page, Fill::IDC_MONTH, "1");
  Press(page, Fill::IDC_QUERY);
  for (const int id : {Fill::IDC_READING, Fill::IDC_USAGE, Fill::IDC_LAST_READING,
                       Fill::IDC_USAGE_1, Fill::IDC_USAGE_2, Fill::IDC_USAGE_3, Fill::IDC_FEE})
    EXPECT_EQ(Text(page, id), QString()) << id;
  const int year = LastYear();
  EXPECT_EQ(Text(page, Fill::IDC_LABEL_USAGE_1), QStringLiteral("%1年12月用水量").arg(year - 1));
  ASSERT_TRUE(PumpUntil([&] { return !FramesOfType(37).empty(); }));
  const std::string query = FramesOfType(37)[0];
  EXPECT_NE(query.find("\"gid\":\"0012-3456\""), std::string::npos) << query;
  EXPECT_NE(query.find("\"myear\":" + std::to_string(year) + ","), std::string::npos) << query;
  EXPECT_NE(query.find("\"mmonth\":1,"), std::string::npos) << query;
  // The record on the page had a last reading of 100; the 0.0 shows that the query goes out
  // without the old record's values.
  EXPECT_NE(query.find("\"numpre\":0.0,"), std::string::npos) << query;
  // A query carries the whole meter record, just as a reading does, so it has the same length.
  EXPECT_EQ(ombrix_test::JsonField(query, "length"), "381");
}

TEST_F(MeterDialogs, ReadingIsStoredAndSentWhileLoggedIn) {
  Connect(true);
  auto dialog = Open(&link);
  Fill& page = *dialog->GetFillPage();
  Comm_Meter meter = Customer(L"0012-3456", 2014, 1);
  meter.id = 55;  // an earlier reading's
  page.SetRecord(meter);
  Type(page, Fill::IDC_READING, "111.5");
  Press(page, Fill::IDC_READ);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"本次抄表成功！"});
  // The table is new, so its first row gets id 1. SaveReading writes that id into the record in
  // place of 55.
  EXPECT_EQ(Rows("select id,numthis,amtthis,snd from MeterInfo"), "1|111.5|11.5|0\n");
  EXPECT_EQ(page.GetRecord().id, 1);
  // Sending stores the reading again. The row of the same customer and month is updated rather
  // than added, so the id stays 1 and the acknowledgement can find the row.
  Press(page, Fill::IDC_SEND);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"数据已发送！"});
  ASSERT_TRUE(PumpUntil([&] { return !FramesOfType(35).empty(); }));
  EXPECT_NE(FramesOfType(35)[0].find("\"id\":1,"), std::string::npos);
}

// A record that came without its month (year 0, month 0) is read for the
// month the page shows: today's when it opens, the month queried after a
// query. The statistics of that month find it.
TEST_F(MeterDialogs, AReadingOfARecordWithoutAMonthTakesTheMonthThePageShows) {
  auto dialog = Open();
  Fill& page = *dialog->GetFillPage();
  const Fill::ReadingDate today = Fill::GetReadingDate();
  page.SetRecord(Customer(L"A1", 0, 0));
  Type(page, Fill::IDC_READING, "111.5");
  Press(page, Fill::IDC_READ);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"本次抄表成功！"});
  EXPECT_EQ(page.GetRecord().myear, today.year);
  EXPECT_EQ(page.GetRecord().mmonth, today.month);

  // The dialog has no link and the query cannot go out, yet the page takes over the chosen month,
  // and the next record without a month gets it.
  Choose(page, Fill::IDC_YEAR, LastYearText());
  Choose(page, Fill::IDC_MONTH, "3");
  Press(page, Fill::IDC_QUERY);
  page.SetRecord(Customer(L"A2", 0, 0));
  Type(page, Fill::IDC_READING, "111.5");
  Press(page, Fill::IDC_READ);
  // Sorting by gid fixes the order of the rows, so the whole text can be compared.
  EXPECT_EQ(Rows("select gid,myear,mmonth from MeterInfo order by gid"),
            "A1|" + std::to_string(today.year) + "|" + std::to_string(today.month) + "\nA2|" +
                std::to_string(LastYear()) + "|3\n");

  Stats& stats = *dialog->GetStaticPage();
  // The combos are left as they open, on today's month and the unsent readings. That finds A1 and
  // leaves out A2, which was stored for March of last year.
  Press(stats, Stats::IDC_QUERY);
  auto* list = static_cast<CListCtrlCl*>(stats.GetDlgItem(Stats::IDC_LIST));
  ASSERT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(list->GetItemText(0, 1), L"A1");
}

// Logged out, the reading stays stored unsent and nothing goes out.
TEST_F(MeterDialogs, SendingLoggedOutSaysSoOnBothPages) {
  Connect(false);
  auto dialog = Open(&link);
  Fill& page = *dialog->GetFillPage();
  page.SetRecord(Customer(L"0012-3456", LastYear(), 1));
  // The record is of last year because the statistics page can only choose years its combo offers.
  Type(page, Fill::IDC_READING, "111.5");
  Press(page, Fill::IDC_SEND);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"尚未登录到服务器！"});
  // The row is there although sending was refused: the reading is stored before the login is
  // checked, and snd stays 0.
  EXPECT_EQ(Rows("select gid,snd from MeterInfo"), "0012-3456|0\n");

  Stats& stats = *dialog->GetStaticPage();
  Choose(stats, Stats::IDC_YEAR, LastYearText());
  Choose(stats, Stats::IDC_MONTH, "1");
  Press(stats, Stats::IDC_QUERY);
  // The statistics tab is not selected, so isVisible() would be false for any control on it;
  // isVisibleTo() tells whether the button itself is hidden within the page.
  ASSERT_TRUE(stats.GetDlgItem(Stats::IDC_SEND)->isVisibleTo(&stats));
  Press(stats, Stats::IDC_SEND);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"尚未登录到服务器！"});

  // Logged in, a query goes out; no reading went before it.
  link.setLog(true);
  Press(page, Fill::IDC_QUERY);
  ASSERT_TRUE(PumpUntil([&] { return !FramesOfType(37).empty(); }));
  // Frames leave in the order they were queued. Once the query has arrived, a reading queued
  // before it would have arrived too, so the empty list is proof and not a matter of waiting
  // longer.
  EXPECT_TRUE(FramesOfType(35).empty());
}

// A reading the store refused keeps no row id: its acknowledgement must
// mark no other reading's row.
TEST_F(MeterDialogs, AReadingThatWasNotStoredIsSentWithIdZero) {
  { MeterStore store; }
  // The store opened above made the file and the table and is closed again. Later stores find the
  // table and leave it alone, so the trigger stays and makes each insert fail.
  Rows(
      "create trigger refuse before insert on MeterInfo begin select raise(abort,'card full'); "
      "end");
  Connect(true);
  auto dialog = Open(&link);
  Fill& page = *dialog->GetFillPage();
  Comm_Meter meter = Customer(L"0012-3456", 2014, 1);
  meter.id = 55;
  page.SetRecord(meter);
  Type(page, Fill::IDC_READING, "111.5");
  Press(page, Fill::IDC_READ);
  // The first box is the database error shown by the store operation, the second the page's own
  // message about the failed command.
  EXPECT_EQ(Boxes(),
            (std::vector<std::wstring>{L"SQLITE_CONSTRAINT[19]: card full", L"抄表失败！"}));
  Press(page, Fill::IDC_SEND);
  // A failed store does not stop the sending: the reading still goes to the server.
  EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"SQLITE_CONSTRAINT[19]: card full",
                                                L"数据本地存储失败！", L"数据已发送！"}));
  ASSERT_TRUE(PumpUntil([&] { return !FramesOfType(35).empty(); }));
  const std::string sent = FramesOfType(35)[0];
  // Row ids start at 1, so an acknowledgement that brings back 0 matches no row in MarkSent. With
  // the old 55 it could mark another customer's reading.
  EXPECT_NE(sent.find("\"id\":0,"), std::string::npos) << sent;
  EXPECT_NE(sent.find("\"numthis\":111.5,"), std::string::npos) << sent;
}

TEST_F(MeterDialogs, StatisticsListAMonthAndSendItsUnsentReadings) {
  for (const wchar_t* gid : {L"A1", L"A2", L"A3"}) {
    Comm_Meter meter = Customer(gid, LastYear(), 1);
    // The store lives for one pass of the loop and is closed at its end, so no connection is open
    // when the page later opens its own.
    MeterStore store;
    ASSERT_TRUE(store.SaveReading(meter));
  }
  // This stands in for the server's acknowledgement, so that the month holds both a sent reading
  // and unsent ones.
  Rows("update MeterInfo set snd=1 where gid='A2'");
  Connect(true);
  auto dialog = Open(&link);
  Stats& stats = *dialog->GetStaticPage();
  // The send button stays hidden until a query has listed unsent readings.
  EXPECT_FALSE(stats.GetDlgItem(Stats::IDC_SEND)->isVisibleTo(&stats));
  auto* state = static_cast<QComboBox*>(stats.GetDlgItem(Stats::IDC_STATE));
  EXPECT_EQ(state->currentText(), QStringLiteral("未发送"));
  Choose(stats, Stats::IDC_YEAR, LastYearText());
  Choose(stats, Stats::IDC_MONTH, "1");
  Press(stats, Stats::IDC_QUERY);
  auto* list = static_cast<CListCtrlCl*>(stats.GetDlgItem(Stats::IDC_LIST));
  ASSERT_EQ(list->GetItemCount(), 2);
  // The second row is A3, since A2 counts as sent. Column 0 numbers the rows shown and is not the
  // database id; the last four columns are reading, last reading, usage and usage before.
  const wchar_t* row[] = {L"2",           L"A3",     L"王秀英", L"人民路12号3栋402室",
                          L"13812345678", L"112.50", L"100.00", L"12.50",
                          L"10.00"};
  for (int column = 0; column < 9; ++column) EXPECT_EQ(list->GetItemText(1, column), row[column]);
  EXPECT_TRUE(stats.GetDlgItem(Stats::IDC_SEND)->isVisibleTo(&stats));
  EXPECT_TRUE(Boxes().empty());
  Press(stats, Stats::IDC_SEND);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"数据已发送！"});
  ASSERT_TRUE(PumpUntil([&] { return FramesOfType(35).size() == 2; }));
  // The readings go out in the order of the list, one frame each, and A2 is not among them.
  EXPECT_NE(FramesOfType(35)[0].find("\"gid\":\"A1\""), std::string::npos);
  EXPECT_NE(FramesOfType(35)[1].find("\"gid\":\"A3\""), std::string::npos);
  // Sending made nothing acknowledged.
  EXPECT_EQ(Rows("select count(*) from MeterInfo where snd=0"), "2\n");

  Choose(stats, Stats::IDC_STATE, QStringLiteral("已发送"));
  Press(stats, Stats::IDC_QUERY);
  // Only A2 is listed. Readings already acknowledged are not offered for sending, so the button
  // goes away although the list is not empty.
  EXPECT_EQ(list->GetItemCount(), 1);
  EXPECT_FALSE(stats.GetDlgItem(Stats::IDC_SEND)->isVisibleTo(&stats));
  Choose(stats, Stats::IDC_MONTH, "2");
  Press(stats, Stats::IDC_QUERY);
  EXPECT_EQ(list->GetItemCount(), 0);
  // An empty result clears the list and brings a message that names the chosen state, sent here
  // and unsent below.
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"没有已发送数据！"});
  EXPECT_FALSE(stats.GetDlgItem(Stats::IDC_SEND)->isVisibleTo(&stats));
  Choose(stats, Stats::IDC_STATE, QStringLiteral("未发送"));
  Press(stats, Stats::IDC_QUERY);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"没有未发送数据！"});
}

// A record on both pages, a customer number that fills its field whole.
TEST_F(MeterDialogs, ARecordShowsOnTheCustomerAndReadingPages) {
  auto dialog = Open();
  Comm_Meter meter = Customer(L"", 2014, 1);
  // The 32 characters leave no room for a terminating zero, so the pages must read the field by
  // its width; reading on to a zero would run into the next field.
  std::memcpy(meter.gid, "12345678901234567890123456789012", 32);
  // This is the call the main frame makes through IMeterTabDlg, and it must reach both pages.
  dialog->SetMeterData(meter);
  auto* list =
      static_cast<CListCtrlCl*>(dialog->GetInfoPage()->GetDlgItem(CDlgMeterInfo::IDC_LIST));
  const wchar_t* values[] = {L"12345678901234567890123456789012",
                             L"B0012",
                             L"王秀英",
                             L"人民路12号3栋402室",
                             L"13812345678",
                             L"0.70",
                             L"0.30",
                             L"0.12",  // 0.125, the even digit
                             L"2.50",
                             L"1.00",
                             L"0.20"};
  for (int row = 0; row < 11; ++row) EXPECT_EQ(list->GetItemText(row, 1), values[row]) << row;
  Fill& page = *dialog->GetFillPage();
  // The reading, the usage and the fee appear with the record itself, without a press on the
  // compute button.
  EXPECT_EQ(Text(page, Fill::IDC_READING), QStringLiteral("112.50"));
  EXPECT_EQ(Text(page, Fill::IDC_USAGE), QStringLiteral("12.50"));
  // round(12.5 x 0.3) x 1.2 + round(12.5 x 0.7) x 2.5 = 4.8 + 22.5
  EXPECT_EQ(Text(page, Fill::IDC_FEE), QStringLiteral("27.30"));
}

// The parameter chooses the screen: false the normal one, true the high resolution.
class MeterLayout : public MeterDialogs, public ::testing::WithParamInterface<bool> {};

TEST_P(MeterLayout, EveryPageFitsTheScreen) {
  // The mode has to be set before the dialog opens, since the dialog takes its size from the
  // assumed screen.
  const ScreenMode mode(GetParam());
  for (const wchar_t* gid : {L"0012-3456", L"0012-3457"}) {
    Comm_Meter meter = Customer(gid, LastYear(), 1);
    MeterStore store;
    ASSERT_TRUE(store.SaveReading(meter));
  }
  auto dialog = Open();
  EXPECT_EQ(dialog->size(), AssumedScreenSize());
  Comm_Meter meter = Customer(L"0012-3456", 2014, 1);
  dialog->SetMeterData(meter);
  dialog->GetFillPage()->SetMonthLabels(2014, 1);
  Stats& stats = *dialog->GetStaticPage();
  const struct {
    CDialog* page;
    int anyId;
    const char* name;
  } pages[] = {{dialog->GetInfoPage(), CDlgMeterInfo::IDC_LIST, "meter-info"},
               {dialog->GetFillPage(), Fill::IDC_READING, "meter-reading"},
               {&stats, Stats::IDC_LIST, "meter-statistics"}};
  int index = 0;
  for (const auto& p : pages) {
    SCOPED_TRACE(p.name);
    // The index counts along with the array, so the pages must be listed in the order OnInitDialog
    // adds them to the sheet.
    dialog->GetSheet()->SetCurSel(index++);
    ASSERT_TRUE(p.page->isVisible());
    // The statistics page is measured only after a query with results, because its list is empty
    // and its send button hidden until then.
    if (p.page == &stats) {
      Choose(stats, Stats::IDC_YEAR, LastYearText());
      Choose(stats, Stats::IDC_MONTH, "1");
      Press(stats, Stats::IDC_QUERY);
      ASSERT_EQ(static_cast<CListCtrlCl*>(stats.GetDlgItem(Stats::IDC_LIST))->GetItemCount(), 2);
    }
    EXPECT_TRUE(dialog->rect().contains(p.page->geometry()));
    ExpectTidy(*p.page, p.anyId);
    SaveUiPicture(dialog->grab().toImage(), QString(p.name) + "-" + Resolution(GetParam()));
  }
}

// The names replace the plain indexes in the test names, so a single screen can be picked by a
// readable filter.
INSTANTIATE_TEST_SUITE_P(Screens, MeterLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
}  // namespace meter_test
