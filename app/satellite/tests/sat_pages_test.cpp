// The three pages refreshed from live records stored through the settings
// object: the position page's texts with and without a source or a fix,
// the satellite table's order and formats, and the sky-plot page's slots.
#include <gtest/gtest.h>

#include "geodesy/packed_angle.h"
#include "geodesy/text_formats.h"
#include "live_state_fixture.h"
#include "satellite/dlg_sat_info.h"
#include "satellite/dlg_sat_pos.h"
#include "satellite/dlg_sat_view.h"
#include "satellite/sat_ctrl.h"
#include "satellite/sat_pillar_ctrl.h"
#include "ui/list_ctrl_cl.h"

namespace {

using namespace satellite_test;

// The fields that turn to "N/A" together when the source is closed or there is no fix. Accuracy,
// correction source and correction state are left out because they behave differently: they keep
// the text they last had.
constexpr int kEightFields[] = {CDlgSatPos::IDC_LATITUDE, CDlgSatPos::IDC_LONGITUDE,
                                CDlgSatPos::IDC_HEIGHT,   CDlgSatPos::IDC_NTRIP_DELAY,
                                CDlgSatPos::IDC_PDOP,     CDlgSatPos::IDC_DATA_AMOUNT,
                                CDlgSatPos::IDC_DATE,     CDlgSatPos::IDC_TIME};

// A GGA record in which only the quality and the station vary. The other values are fixed so that
// tests can name the resulting texts: 43.21 shows as "43.210" and an age of 2.5 as "2.5秒". Quality
// 0 stands for no fix.
CDataGPGGA Fix(int quality, int station = 0) {
  CDataGPGGA gga;
  gga.quality = quality;
  gga.stationId = station;
  gga.latitude = 39.5;
  gga.longitude = -116.25;
  gga.altitude = 43.21;
  gga.diffAge = 2.5;
  return gga;
}

class PositionPage : public LiveStateTest {
 protected:
  void SetUp() override {
    page.resize(235, 269);
    page.show();
  }
  std::wstring Text(int id) { return FieldText(page, id); }
  void ExpectEightUnavailable() {
    for (int id : kEightFields) EXPECT_EQ(Text(id), L"N/A") << id;
  }

  CGlobalData* global = CGlobalData::GetInstance();
  bool sourceOpen = true;
  // The callback reads the flag each time the page asks, so a test can close the source between
  // two refreshes. The flag is declared before the page and so is set before the page is built.
  CDlgSatPos page{nullptr, [this] { return sourceOpen; }};
};

TEST_F(PositionPage, SourceClosedShowsUnavailable) {
  sourceOpen = false;
  // A complete fix is stored on purpose: the "N/A" texts can then come only from the closed
  // source, not from missing data.
  global->SetGga(Fix(4, 128));
  page.Refresh();
  ExpectEightUnavailable();
  // The three correction texts are blank here because this page has not yet had a refresh with an
  // open source.
  EXPECT_EQ(Text(CDlgSatPos::IDC_ACCURACY), L"");
  EXPECT_EQ(Text(CDlgSatPos::IDC_DIFF_SOURCE), L"");
  EXPECT_EQ(Text(CDlgSatPos::IDC_DIFF_STATE), L"");
}

TEST_F(PositionPage, WithoutAFixTheCorrectionTextsStay) {
  CDataGPGST gst;
  // The two errors combine as the root of the sum of squares: 0.09 + 0.16 = 0.25, whose root is
  // 0.500. A plain sum would show 0.700.
  gst.latitudeError = 0.3;
  gst.longitudeError = 0.4;
  global->SetGst(gst);
  global->SetCorrSource(3);
  global->SetGga(Fix(4, 128));
  page.Refresh();
  EXPECT_EQ(Text(CDlgSatPos::IDC_ACCURACY), L"0.500");
  EXPECT_EQ(Text(CDlgSatPos::IDC_DIFF_SOURCE), L"SBAS");
  EXPECT_EQ(Text(CDlgSatPos::IDC_DIFF_STATE), L"固定解");
  EXPECT_EQ(Text(CDlgSatPos::IDC_HEIGHT), L"43.210");

  // Both inputs of the source text change along with the loss of the fix. Code 5 would read "直接拨号"
  // if the text were rewritten, so finding "SBAS" below shows that it was left alone.
  global->SetGga(Fix(0, 5));
  global->SetCorrSource(5);
  page.Refresh();
  ExpectEightUnavailable();
  EXPECT_EQ(Text(CDlgSatPos::IDC_ACCURACY), L"0.500");
  EXPECT_EQ(Text(CDlgSatPos::IDC_DIFF_SOURCE), L"SBAS");
  EXPECT_EQ(Text(CDlgSatPos::IDC_DIFF_STATE), L"固定解");
}

// For codes 3, 4, 6 and 7 the station decides: 127, 128 and 129 read as SBAS, while 126 and 130,
// just outside, read as an external correction. Codes 5 and 0 are tried with station 128 to show
// that they ignore it, and 8 and -1 fall back to the same text as 0.
TEST_F(PositionPage, CorrectionSourceByCodeAndStation) {
  const struct {
    int code, station;
    const wchar_t* text;
  } cases[] = {
      {1, 0, L"信标"},       {2, 0, L"串口"},   {3, 128, L"SBAS"},     {3, 5, L"外部差分"},
      {4, 127, L"SBAS"},     {6, 129, L"SBAS"}, {7, 130, L"外部差分"}, {7, 126, L"外部差分"},
      {5, 128, L"直接拨号"}, {0, 128, L"无"},   {8, 0, L"无"},         {-1, 0, L"无"},
  };
  for (const auto& c : cases) {
    // Packs the case into one number for the failure message: code 7 with station 130 reads 7130.
    SCOPED_TRACE(c.code * 1000 + c.station);
    global->SetCorrSource(c.code);
    // Quality 1 gives each case a fix. Without one the page would keep the text of the case
    // before.
    global->SetGga(Fix(1, c.station));
    page.Refresh();
    EXPECT_EQ(Text(CDlgSatPos::IDC_DIFF_SOURCE), c.text);
  }
}

// One page runs through all cases, so their order matters: qualities 6 and 9 have no text of their
// own and are expected to show what quality 5 left behind. Moving them after 4 would change their
// expected texts.
TEST_F(PositionPage, DifferentialStateByQuality) {
  const struct {
    int quality;
    const wchar_t* text;
  } cases[] = {
      {1, L"单点解"}, {2, L"DGPS"},   {3, L"浮点解"},
      {4, L"固定解"}, {5, L"浮点解"}, {6, L"浮点解"},  // 6 leaves the last text
      {9, L"浮点解"},
  };
  for (const auto& c : cases) {
    global->SetGga(Fix(c.quality));
    page.Refresh();
    EXPECT_EQ(Text(CDlgSatPos::IDC_DIFF_STATE), c.text) << c.quality;
  }
}

TEST_F(PositionPage, DateAndTimeFromRmcWhenItHasAYearElseZda) {
  // The two records differ in every part, so a text mixed from both would be noticed. The single
  // digits of the second record check the padding with zeros.
  CDataGPZDA zda;
  zda.year = 2025, zda.month = 12, zda.day = 31, zda.hour = 23, zda.minute = 59, zda.second = 58;
  global->SetZda(zda);
  CDataGPRMC rmc;
  rmc.year = 2026, rmc.month = 3, rmc.day = 7, rmc.hour = 9, rmc.minute = 5, rmc.second = 1;
  global->SetRmc(rmc);
  global->SetGga(Fix(1));
  page.Refresh();
  EXPECT_EQ(Text(CDlgSatPos::IDC_DATE), L"2026-03-07");
  EXPECT_EQ(Text(CDlgSatPos::IDC_TIME), L"09:05:01");

  // A default record takes the place of the dated one, and both texts must then come from the ZDA
  // record, not just the date.
  global->SetRmc(CDataGPRMC());
  page.Refresh();
  EXPECT_EQ(Text(CDlgSatPos::IDC_DATE), L"2025-12-31");
  EXPECT_EQ(Text(CDlgSatPos::IDC_TIME), L"23:59:58");
}

TEST_F(PositionPage, PositionDelayPdopAndDataAmounts) {
  CDataGPGSA gsa;
  // 1.236 tells rounding from cutting off: rounded it is 1.24, cut it would be 1.23.
  gsa.pdop = 1.236;
  global->SetGsa(gsa);
  global->SetGga(Fix(2));
  // The expected angles go through the same formatter as the page's, so the comparison checks
  // which value lands in which field. The closing letters, checked separately below, guard the
  // hemisphere.
  Geo_string latitude, longitude;
  FormatDms(latitude, DegreesToDms(39.5), false);
  FormatDms(longitude, DegreesToDms(-116.25), true);
  // The amounts sit on both sides of each change of unit. 1048575 is one byte short of the next
  // unit, so it stays in Kb and rounds up to 1024.00; 5767168 / 1048576 is exactly 5.5.
  const struct {
    int bytes;
    const wchar_t* text;
  } amounts[] = {{0, L"0 B"},         {1023, L"1023 B"},       {1024, L"1.00Kb"},
                 {1536, L"1.50Kb"},   {1048575, L"1024.00Kb"}, {1048576, L"1.00Mb"},
                 {5767168, L"5.50Mb"}};
  for (const auto& a : amounts) {
    CDataGPRTCM status;
    status.receivedBytes = a.bytes;
    global->SetRtcm(status);
    page.Refresh();
    EXPECT_EQ(Text(CDlgSatPos::IDC_DATA_AMOUNT), a.text) << a.bytes;
  }
  EXPECT_EQ(Text(CDlgSatPos::IDC_LATITUDE), latitude);
  EXPECT_EQ(Text(CDlgSatPos::IDC_LONGITUDE), longitude);
  EXPECT_EQ(latitude.back(), L'N');
  EXPECT_EQ(longitude.back(), L'W');
  EXPECT_EQ(Text(CDlgSatPos::IDC_HEIGHT), L"43.210");
  EXPECT_EQ(Text(CDlgSatPos::IDC_NTRIP_DELAY), L"2.5秒");
  EXPECT_EQ(Text(CDlgSatPos::IDC_PDOP), L"1.24");
  // The amount is kept up to date although its label is hidden on the page.
  EXPECT_FALSE(page.GetDlgItem(CDlgSatPos::IDC_DATA_AMOUNT)->isVisible());
}

class SatelliteTable : public LiveStateTest {
 protected:
  void SetUp() override {
    page.resize(235, 269);
    page.show();
    list = dynamic_cast<CListCtrlCl*>(page.GetDlgItem(CDlgSatInfo::IDC_LIST));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pointer
    // without a check of their own.
    ASSERT_NE(list, nullptr);
  }
  std::vector<std::wstring> Row(int row) {
    std::vector<std::wstring> texts;
    for (int column = 0; column < 4; ++column) texts.push_back(list->GetItemText(row, column));
    return texts;
  }

  CDlgSatInfo page{nullptr};
  // Points at a control inside the page; the fixture does not delete it.
  CListCtrlCl* list = nullptr;
};

TEST_F(SatelliteTable, ListsTheRecordInReverseWithPrefixes) {
  // The second and third arguments appear in swapped order in the table: (29, 77, 123, 38) becomes
  // "GP029", "123", "077", "038". The last satellite stored is row 0, the one of system 1 gets no
  // prefix, and a signal of 0 is written as "000" instead of being left blank.
  StoreSatellites({Satellite(5, 40, 7, 45), Satellite(12, 3, 250, 0), Satellite(29, 77, 123, 38),
                   Satellite(65, 12, 300, 41, kSystemGlonass),
                   Satellite(7, 50, 60, 33, kSystemBeidou), Satellite(9, 5, 15, 20, 1)});
  page.Refresh();
  page.Refresh();  // rebuilt, not added to
  ASSERT_EQ(list->GetItemCount(), 6);
  using Texts = std::vector<std::wstring>;
  EXPECT_EQ(Row(0), (Texts{L"009", L"015", L"005", L"020"}));
  EXPECT_EQ(Row(1), (Texts{L"BD007", L"060", L"050", L"033"}));
  EXPECT_EQ(Row(2), (Texts{L"GL065", L"300", L"012", L"041"}));
  EXPECT_EQ(Row(3), (Texts{L"GP029", L"123", L"077", L"038"}));
  EXPECT_EQ(Row(4), (Texts{L"GP012", L"250", L"003", L"000"}));
  EXPECT_EQ(Row(5), (Texts{L"GP005", L"007", L"040", L"045"}));

  // An empty record must empty the table, not leave the rows of the last one.
  StoreSatellites({});
  page.Refresh();
  EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(SatelliteTable, ColumnsShareTheWidth) {
  // Whole-number division: a list 201 wide gives a quarter of 50 and columns of 49, 49, 50 and 50.
  // Their sum, 198, stays at least two pixels below the list's width.
  const int quarter = list->width() / 4;
  const int widths[] = {quarter - 1, quarter - 1, quarter, quarter};
  ASSERT_EQ(list->GetColumnCount(), 4);
  for (int column = 0; column < 4; ++column)
    EXPECT_EQ(list->columnWidth(column), widths[column]) << column;
  EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("卫星号"));
  EXPECT_EQ(list->horizontalHeaderItem(3)->text(), QStringLiteral("信噪比"));
}

class SkyPage : public LiveStateTest {
 protected:
  void SetUp() override {
    page.resize(235, 269);
    page.show();
    plot = dynamic_cast<CSatCtrl*>(page.GetDlgItem(CDlgSatView::IDC_SKY_PLOT));
    bars = dynamic_cast<CSatPillarCtrl*>(page.GetDlgItem(CDlgSatView::IDC_SIGNAL_BARS));
    ASSERT_TRUE(plot && bars);
  }
  // Whether column `i` shows a bar reaching `steps` grid steps.
  bool BarReaches(const QImage& image, int i, int steps) {
    const RECT column = bars->ColumnRect(i);
    // y grows downwards, so this is the pixel just below the given grid line: with a bottom of 100
    // and a grid step of 20, two steps give 61. A bar that ends exactly on the line is still hit.
    const int y = column.bottom - steps * bars->GridStep() + 1;
    const QRgb pixel = Rgb(image, column.left + 3, y);
    // Either colour counts as a bar. The last test finds 0x6699FF in the bar of a used satellite.
    return pixel == 0x305F8D || pixel == 0x6699FF;
  }

  CDlgSatView page{nullptr};
  CSatCtrl* plot = nullptr;
  CSatPillarCtrl* bars = nullptr;
};

TEST_F(SkyPage, OnlyTheFirstTwelveReachEitherControl) {
  // The twelve weak satellites share one place in the sky and the three strong ones another, so a
  // strong one that slipped in would show up both as a taller bar and as a mark in the plot.
  std::vector<SatelliteInfo> fifteen;
  for (int prn = 1; prn <= 12; ++prn) fifteen.push_back(Satellite(prn, 70, 20, 29));
  for (int prn = 13; prn <= 15; ++prn) fifteen.push_back(Satellite(prn, 10, 200, 50));
  StoreSatellites(fifteen);
  page.Refresh();
  EXPECT_EQ(page.GetSlotCount(), 12);
  EXPECT_EQ(plot->GetSatelliteCount(), 12);
  // The picture is taken before slot 12 is filled below. That call only lets the plot work out
  // where the thirteenth satellite would stand, and must not be drawn into the picture under test.
  const QImage sky = plot->Snapshot();
  // Where the thirteenth would stand, the ground shows.
  plot->SetSatellite(12, 13, 10, 200, 50, 0);
  const POINT thirteenth = plot->SatellitePoint(12);
  EXPECT_EQ(Rgb(sky, thirteenth.x, thirteenth.y), 0xF2F7FCu);
  const QImage image = bars->Snapshot();
  for (int i = 0; i < 12; ++i) {
    EXPECT_TRUE(BarReaches(image, i, 1)) << i;
    EXPECT_FALSE(BarReaches(image, i, 2)) << i;  // none of the strong three
  }
}

TEST_F(SkyPage, SlotsPastTheCountKeepTheirLastSatellites) {
  // Five strong satellites first, then three weak ones: the drop from 50 to 29 shows which slots
  // the second refresh rewrote.
  StoreSatellites({Satellite(1, 30, 10, 50), Satellite(2, 30, 40, 50), Satellite(3, 30, 80, 50),
                   Satellite(4, 30, 120, 50), Satellite(5, 30, 160, 50)});
  StoreUsed({5});
  page.Refresh();
  StoreSatellites({Satellite(1, 30, 10, 29), Satellite(2, 30, 40, 29), Satellite(3, 30, 80, 29)});
  StoreUsed({});
  page.Refresh();
  EXPECT_EQ(plot->GetSatelliteCount(), 3);
  const QImage image = bars->Snapshot();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(BarReaches(image, i, 2)) << i;
  // Slots 3 and 4 still hold satellites 4 and 5, 5 still used.
  EXPECT_TRUE(BarReaches(image, 3, 4));
  EXPECT_TRUE(BarReaches(image, 4, 4));
  // The used colour survives although the used list is now empty, so a slot past the count keeps
  // its flag as well as its signal.
  const RECT fifth = bars->ColumnRect(4);
  EXPECT_EQ(Rgb(image, fifth.left + 8, fifth.bottom - 10), 0x6699FFu);
  // Slot 5 was never filled, so unlike slots 3 and 4 it has nothing to keep.
  EXPECT_FALSE(BarReaches(image, 5, 1));
}

}  // namespace
