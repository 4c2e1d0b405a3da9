// A reader thread storing GGA, GSA and GSV records a hundred times a second
// while the three pages refresh from their copies: every value crosses
// under its lock, which ThreadSanitizer checks ("make test-tsan").
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <thread>

#include "live_state_fixture.h"
#include "satellite/dlg_sat_info.h"
#include "satellite/dlg_sat_pos.h"
#include "satellite/dlg_sat_view.h"
#include "ui/list_ctrl_cl.h"

namespace {

using namespace satellite_test;

constexpr int kStores = 60;

TEST_F(LiveStateTest, PagesRefreshWhileTheReaderStores) {
  CDlgSatPos position(nullptr, [] { return true; });
  CDlgSatInfo table(nullptr);
  CDlgSatView sky(nullptr);
  for (CSatPage* page : {static_cast<CSatPage*>(&position), static_cast<CSatPage*>(&table),
                         static_cast<CSatPage*>(&sky)}) {
    page->resize(235, 269);
    page->show();
  }
  std::atomic<int> stored{0};
  std::thread reader([&stored] {
    CGlobalData* global = CGlobalData::GetInstance();
    for (int i = 1; i <= kStores; ++i) {
      CDataGPGGA gga;
      gga.quality = 1 + i % 5;
      gga.latitude = 30.0 + i * 0.001;
      gga.longitude = 110.0 + i * 0.001;
      global->SetGga(gga);
      CDataGPGSA gsa;
      gsa.prns = {i % 32, (i + 3) % 32};
      gsa.pdop = 1.0 + i % 7;
      global->SetGsa(gsa);
      std::vector<SatelliteInfo> satellites;
      for (int s = 0; s < 1 + i % 15; ++s)
        satellites.push_back(Satellite(s + 1, s * 6, s * 24, 20 + s * 3));
      StoreSatellites(satellites);
      stored = i;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  int refreshes = 0;
  while (stored < kStores) {
    position.Refresh();
    table.Refresh();
    sky.Refresh();
    QCoreApplication::processEvents();
    ++refreshes;
  }
  reader.join();
  position.Refresh();
  table.Refresh();
  sky.Refresh();
  EXPECT_GT(refreshes, 0);
  // The last records, whole: satellites 1 + 60 % 15 = 1, quality 1.
  EXPECT_EQ(dynamic_cast<CListCtrlCl*>(table.GetDlgItem(CDlgSatInfo::IDC_LIST))->GetItemCount(), 1);
  EXPECT_EQ(sky.GetSlotCount(), 1);
  EXPECT_EQ(FieldText(position, CDlgSatPos::IDC_DIFF_STATE), L"单点解");
}

}  // namespace
