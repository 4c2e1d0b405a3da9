// Both receiver dialogs on both screens: every control inside the dialog,
// none over another (a group box holds its controls), every text inside
// its control. With OMBRIX_UI_PICTURES naming a folder, each screen is
// also saved there as a PNG.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "dialog_tidiness.h"
#include "receiver/dlg_ntrip_set.h"
#include "receiver/dlg_port_setting.h"
#include "receiver_fixture.h"
#include "screen_mode.h"
#include "ui/screen_metrics.h"
#include "ui_pictures.h"

namespace {

using namespace receiver_test;

class ReceiverLayout : public ReceiverTest, public ::testing::WithParamInterface<bool> {
 protected:
  ScreenMode m_mode{GetParam()};
};

TEST_P(ReceiverLayout, PortSettings) {
  GpsConfig config = Global().GetGpsConfig();
  config.HardType = GNSS_SOURCE_SERIAL_NTRIP;
  config.Port = 7;
  config.Baud = 115200;
  Global().StoreGpsConfig(config);
  ScriptDialog(CDlgPortSetting::IDD, [](CDialog& dialog) {
    EXPECT_EQ(dialog.size(), AssumedScreenSize());
    ExpectTidy(dialog, CDlgPortSetting::IDC_COMBO_HARD_TYPE);
    SaveUiPicture(dialog.grab().toImage(), "port-settings-" + Resolution(GetParam()));
  });
  CDlgPortSetting dialog(nullptr);
  dialog.SetGnssOpen(true);
  dialog.DoModal();
}

TEST_P(ReceiverLayout, NtripSettings) {
  OpenNtripSource();
  StandIn<ConfigNtripProc>("ConfigNtrip")("caster.example", 2101, "\xD3\xC3\xBB\xA7", "pw");
  ScriptSourceTable("RTCM32\nVRS_CMR");
  StandIn<StartGetSourceTableProc>("StartGetSourceTable")(nullptr);
  ASSERT_TRUE(Eventually([&] { return StandIn<GetWorkedProc>("GetWorked")() == 0; }));
  ScriptReceived(1536);
  ScriptDialog(CDlgNtripSet::IDD, [](CDialog& dialog) {
    SendMessage(dialog.GetSafeHwnd(), WM_TIMER, 1, 0);
    EXPECT_EQ(dialog.size(), AssumedScreenSize());
    ExpectTidy(dialog, CDlgNtripSet::IDC_EDIT_ADDRESS);
    SaveUiPicture(dialog.grab().toImage(), "ntrip-settings-" + Resolution(GetParam()));
  });
  CDlgNtripSet dialog(nullptr);
  dialog.DoModal();
  Client().CloseGnssSource();
}

INSTANTIATE_TEST_SUITE_P(Screens, ReceiverLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HiRes" : "Normal"; });

}  // namespace
