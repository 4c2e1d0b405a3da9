#pragma once
// What the tests of the frame's GNSS commands share: the program started
// with the stand-in bridge (tools/nmeafeeder) as <program folder>/gnss_bridge
// and receiver type 0, the live records set through CGlobalData, and the
// GPS status as the bars show it.

#include <QLabel>

#include "device_sound.h"
#include "frame/true_color_command_bar.h"
#include "gnss_client_fixture.h"
#include "program_fixture.h"
#include "resources/resource_ids.h"
#include "scripted_server.h"
#include "ui/message_box.h"
#include "win/testing/fire_timer.h"

namespace program_test {

class GnssFrameTest : public ProgramTest {
 protected:
  // The tests speak for the receiver through the live records, at their
  // own pace: a source stays heard until its bridge ends.
  void SetUp() override {
    ProgramTest::SetUp();
    setenv("OMBRIX_GNSS_SILENCE_MS", "600000", 1);
    ClearPlayedSounds();
  }
  void TearDown() override {
    ProgramTest::TearDown();
    unsetenv("OMBRIX_GNSS_SILENCE_MS");
  }

  // Started at `screen` with receiver type 0; the stand-in is installed
  // unless `withBridge` is false.
  CMainFrame& StartWithReceiver(QSize screen = QSize(240, 320), bool withBridge = true) {
    if (withBridge) gnss_test::InstallStandInBridge(folder.path(), "");
    CMainFrame& frame = Start(screen);
    GpsConfig config = Global().GetGpsConfig();
    config.HardType = 0;
    Global().StoreGpsConfig(config);
    // What the start-up showed is no concern here.
    ClearMessageBoxScript();
    return frame;
  }
  CGlobalData& Global() { return *CGlobalData::GetInstance(); }
  // Ends the program, and with it the stand-in, before the next start.
  void Stop() {
    app.reset();
    CGlobalData::DestroyInstance();
    EXPECT_TRUE(Eventually([&] {
      Geo_Socket probe;
      const bool listening = probe.connectTcp(L"127.0.0.1", bridgePort);
      probe.close(false);
      return !listening;
    }));
  }

  // The bridge's receiver reports a position with `accuracy` metres and
  // differential state `diffState`; quality 0 is no fix.
  void SetFix(int quality, double accuracy = 0.5, int diffState = 0) {
    CDataGPRTCM status;
    status.accuracy = accuracy;
    status.diffState = diffState;
    Global().SetRtcm(status);
    CDataGPGGA gga;
    gga.quality = quality;
    gga.longitude = quality ? 117.25 : 0.0;
    gga.latitude = quality ? 31.5 : 0.0;
    gga.altitude = 12.5;
    gga.satellites = 7;
    Global().SetGga(gga);
    CDataGPGSV gsv;
    gsv.satellitesInView = 9;
    Global().SetGsv(gsv);
  }

  void Tick(CMainFrame& frame) {
    ASSERT_TRUE(FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerReconnect));
  }
  static std::vector<std::wstring> Panes(CMainFrame& frame) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < 3; ++i)
      texts.push_back(frame.GetGpsStatusBar()->GetPane(i)->text().toStdWString());
    return texts;
  }
  static std::wstring BandText(CMainFrame& frame) {
    const auto* label = frame.findChild<QLabel*>(QString::number(ID_BAND_STATUS_TEXT));
    return label ? label->text().toStdWString() : L"(none)";
  }
  static int GpsImage(CMainFrame& frame) {
    return frame.GetCmdBands().GetCommandBar(0)->GetButtonImage(ID_GPS_OPEN_CLOSE);
  }
  static bool BarButtonChecked(CMainFrame& frame, UINT command) {
    const QAction* button = frame.GetCommandBar()->GetButton(command);
    return button && button->isChecked();
  }
  // The words the stand-in received, in order ("setconfig", "opengps").
  std::vector<std::string> BridgeCommands() const {
    std::vector<std::string> words;
    for (const std::string& line : gnss_test::StandInLogLines(folder.path())) {
      const std::string command = ombrix_test::JsonField(line, "command");
      if (!command.empty() && command != "null")
        words.push_back(command.substr(0, command.find(',')));
    }
    return words;
  }
};

}  // namespace program_test
