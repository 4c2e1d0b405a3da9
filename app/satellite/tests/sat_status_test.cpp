// The satellite status dialog: its pages placed in the tab control's client
// area on both screens, the refresh timer running on the selected page
// only, and pictures of every page with live values.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QTabBar>

#include "dialog_tidiness.h"
#include "live_state_fixture.h"
#include "satellite/dlg_sat_pos.h"
#include "satellite/dlg_sat_status.h"
#include "satellite/dlg_sat_view.h"
#include "satellite/sat_page.h"
#include "screen_mode.h"
#include "ui/screen_metrics.h"
#include "ui_pictures.h"
#include "win/testing/fire_timer.h"

namespace {

using namespace satellite_test;

// Asking has an effect: the timer is really fired, so a page whose timer runs also refreshes
// itself.
bool TimerRuns(CSatPage* page) {
  return FireTimerForTest(page->GetSafeHwnd(), CSatPage::kRefreshTimer) == 1;
}

// One set of values for all three pages. The GSA record lists four of the seven satellites, and
// the seven cover several systems, so pictures show prefixed and plain numbers side by side.
void StoreLiveSky() {
  CGlobalData* global = CGlobalData::GetInstance();
  CDataGPGGA gga;
  gga.quality = 4;
  gga.stationId = 12;
  gga.latitude = 39.906;
  gga.longitude = 116.391;
  gga.altitude = 52.478;
  gga.diffAge = 1.0;
  global->SetGga(gga);
  global->SetCorrSource(7);
  CDataGPRMC rmc;
  rmc.year = 2026, rmc.month = 12, rmc.day = 15, rmc.hour = 10, rmc.minute = 22, rmc.second = 7;
  global->SetRmc(rmc);
  CDataGPGSA gsa;
  gsa.pdop = 1.42;
  gsa.prns = {5, 12, 29, 65};
  global->SetGsa(gsa);
  StoreSatellites({Satellite(5, 40, 30, 45), Satellite(12, 65, 110, 38), Satellite(29, 20, 210, 30),
                   Satellite(65, 55, 300, 41, kSystemGlonass), Satellite(9, 12, 160, 20),
                   Satellite(7, 30, 250, 27, kSystemBeidou), Satellite(33, 35, 180, 36, 1)});
}

class SatStatus : public LiveStateTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { dialog.show(); }
  // Closes the dialog while the flag its callback reads still exists.
  void TearDown() override { dialog.close(); }

  // Must stay above the dialog: members are built in this order, so the screen mode is set before
  // the dialog lays itself out, and is given up only after the dialog is gone.
  ScreenMode mode{GetParam()};
  bool sourceOpen = true;
  CDlgSatStatus dialog{nullptr, [this] { return sourceOpen; }};
};

TEST_P(SatStatus, TheSelectedPageAloneRefreshes) {
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("卫星状态"));
  ASSERT_NE(dialog.GetDlgItem(CDlgSatStatus::IDC_TAB), nullptr);
  QTabBar* tabs = dialog.GetTabBar();
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("GPS位置"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("卫星信息"));
  EXPECT_EQ(tabs->tabText(2), QStringLiteral("卫星视图"));
  EXPECT_EQ(dialog.GetCurSel(), 0);
  // Row n belongs to selection n below: the second selection is page 2, so only the third value is
  // true. The sequence starts with the page already selected, whose timer must go on, and ends by
  // returning to it, whose timer must start again.
  const bool expected[][3] = {
      {true, false, false}, {false, false, true}, {false, true, false}, {true, false, false}};
  const int selections[] = {0, 2, 1, 0};
  for (int step = 0; step < 4; ++step) {
    dialog.SelectPage(selections[step]);
    for (int page = 0; page < 3; ++page) {
      // Step and page as two digits: 21 is step 2, page 1.
      SCOPED_TRACE(step * 10 + page);
      EXPECT_EQ(TimerRuns(dialog.GetPage(page)), expected[step][page]);
      EXPECT_EQ(dialog.GetPage(page)->isVisible(), expected[step][page]);
    }
  }
  // The timer is the page's refresh: closed source, "N/A".
  sourceOpen = false;
  // This check is also the tick that refreshes the page; nothing calls Refresh directly, so the
  // "N/A" below proves what the timer does.
  ASSERT_TRUE(TimerRuns(dialog.GetPage(0)));
  EXPECT_EQ(FieldText(*dialog.GetPage(0), CDlgSatPos::IDC_LATITUDE), L"N/A");
}

TEST_P(SatStatus, PagesFillTheTabControlAboveItsTabRow) {
  const bool hiRes = GetParam();
  EXPECT_EQ(dialog.size(), AssumedScreenSize());
  QWidget* tab = dialog.GetDlgItem(CDlgSatStatus::IDC_TAB);
  const QRect client = tab->rect();
  // On the normal screen a client area of 240 by 294 leaves a page of 235 by 269. The height taken
  // off is the room for the tab row.
  const QRect page(1, 1, client.width() - 5, client.height() - (hiRes ? 50 : 25));
  // Ties the parameter to the real layout: if the screen mode had not taken effect, the test would
  // stop agreeing with itself here.
  EXPECT_EQ(client.width() >= 401, hiRes);
  for (int index : {2, 1, 0}) {
    dialog.SelectPage(index);
    EXPECT_EQ(dialog.GetPage(index)->geometry(), page) << index;
  }
  // The tab row below the page, inside the tab control.
  const QRect row = dialog.GetTabBar()->geometry();
  // QRect's bottom is the last row inside the rectangle, so "greater" means that page and tab row
  // share no pixel row.
  EXPECT_GT(row.top(), page.bottom());
  EXPECT_LE(row.bottom(), client.bottom());
  for (int i = 0; i < 3; ++i) {
    const QRect tabRect = dialog.GetTabBar()->tabRect(i);
    EXPECT_LE(tabRect.bottom(), row.height() - 1) << i;
    EXPECT_GE(tabRect.height(), dialog.GetTabBar()->fontMetrics().height()) << i;
    // Titles in the dialogs' font on either screen.
    EXPECT_EQ(dialog.GetTabBar()->font().pixelSize(), DialogFont().pixelSize()) << i;
    EXPECT_LE(dialog.GetTabBar()->fontMetrics().horizontalAdvance(dialog.GetTabBar()->tabText(i)),
              tabRect.width())
        << i;
  }

  // The sky-plot page's two controls.
  dialog.SelectPage(2);
  CDialog* view = dialog.GetPage(2);
  // The bars take what height is left, so it is read from the page. At 269 on the normal screen
  // they get 269 - 158 = 111.
  const int h = view->height();
  // The sky's margins and height double on the larger screen, but the bars' cuts do not (16
  // becomes 35, 158 becomes 325), so both layouts are spelled out.
  const QRect sky =
      hiRes ? QRect(14, 10, page.width() - 28, 290) : QRect(7, 5, page.width() - 14, 145);
  const QRect bars = hiRes ? QRect(14, 308, page.width() - 35, h - 325)
                           : QRect(7, 154, page.width() - 16, h - 158);
  EXPECT_EQ(view->GetDlgItem(CDlgSatView::IDC_SKY_PLOT)->geometry(), sky);
  EXPECT_EQ(view->GetDlgItem(CDlgSatView::IDC_SIGNAL_BARS)->geometry(), bars);
  // The height is a difference and would go negative on a page that is too low, which the
  // comparison above would accept.
  EXPECT_GT(bars.height(), 0);
}

// Every field and caption of the position page inside the page, none over
// another, each text within its label; the group frames hold them.
TEST_P(SatStatus, PositionPageIsTidyWithLiveValues) {
  StoreLiveSky();
  CDataGPRTCM status;
  status.receivedBytes = 1048575;
  CGlobalData::GetInstance()->SetRtcm(status);
  dialog.GetPage(0)->Refresh();
  CDialog* page = dialog.GetPage(0);
  // The labels' parent is asked for through one of them, as it need not be the page itself; the
  // positions below are relative to it.
  QWidget* area = page->GetDlgItem(CDlgSatPos::IDC_LATITUDE)->parentWidget();
  QList<QLabel*> labels;
  // Hidden labels, such as the data amount, may lie under others and are left out. Visibility
  // counts only because page 0 is selected and the dialog is shown.
  for (QLabel* label : area->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (label->isVisible()) labels << label;
  // Keeps the loops below from passing on an empty or nearly empty list.
  ASSERT_GE(labels.size(), 20);
  for (QLabel* label : labels) {
    const std::string name = label->text().toStdString();
    EXPECT_TRUE(area->rect().contains(label->geometry())) << name;
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << name;
    EXPECT_GE(label->height(), label->fontMetrics().height()) << name;
    // Each pair is compared from both sides, so an overlap is reported under both names. Labels
    // that merely touch do not intersect.
    for (QLabel* other : labels)
      if (other != label) {
        EXPECT_FALSE(label->geometry().intersects(other->geometry())) << name;
      }
  }
  for (QGroupBox* group : area->findChildren<QGroupBox*>()) {
    EXPECT_TRUE(area->rect().contains(group->geometry()));
    EXPECT_LE(group->fontMetrics().horizontalAdvance(group->title()), group->width());
  }
}

TEST_P(SatStatus, PicturesOfEveryPage) {
  StoreLiveSky();
  const QString resolution = Resolution(GetParam());
  // In the order of the page indices.
  const char* names[] = {"position", "table", "sky"};
  for (int index = 0; index < 3; ++index) {
    dialog.SelectPage(index);
    // Refreshes at once, so the picture does not depend on when the timer next fires.
    dialog.GetPage(index)->Refresh();
    const QImage picture = dialog.grab().toImage();
    EXPECT_EQ(picture.size(), AssumedScreenSize());
    // The resolution is part of the name so that the runs for the two screens do not overwrite
    // each other's pictures.
    SaveUiPicture(picture, QString("sat-status-%1-%2").arg(names[index], resolution));
  }
  // Last, because the flag stays closed for the rest of the test.
  sourceOpen = false;
  dialog.SelectPage(0);
  dialog.GetPage(0)->Refresh();
  SaveUiPicture(dialog.grab().toImage(), "sat-status-position-closed-" + resolution);
}

INSTANTIATE_TEST_SUITE_P(Screens, SatStatus, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
