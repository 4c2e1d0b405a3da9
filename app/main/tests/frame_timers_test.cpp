// The main frame's timers and tray icon: the server pump of timer 6 against
// the data-server simulator, the low-battery notice of timer 4, and what a
// tray message does.
#include "data_server.h"
#include "device_power.h"
#include "frame/dlg_process_msg.h"
#include "frame_backup.h"
#include "message_pane_picture.h"
#include "program_fixture.h"
#include "ui/rgba_color_ctrl.h"
#include "win/testing/fire_timer.h"
#include "win/window_messages.h"

namespace program_test {
namespace {

// Fires the main frame's timers by hand, so no test waits for the clock, and checks the effects
// from outside: frames in the server's log, the notice window, the frame's visibility. The pump
// tests write the working mode, start the frame, give it an address, connect its link and tick;
// closing the link completes the server's log. The pump needs the mode, address and port, while
// the keep-alive also takes a login.
class FrameTimers : public ProgramTest {};

// Frames the server logged from the frame's link once the link closed:
// closing the connection after the ticks orders every earlier frame first.
std::vector<std::string> FramesAfterClose(CMainFrame& frame, DataServer& server) {
  frame.GetServerLink().disCon();
  // EXPECT and not ASSERT, which cannot be used in a function that returns a value; after a failed
  // wait the frames logged so far are still returned.
  EXPECT_TRUE(server.waitLog([](const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
      if (ombrix_test::JsonField(line, "event") == "close") return true;
    return false;
  }));
  return server.framesIn();
}

TEST_F(FrameTimers, TheServerPumpRunsOnlyInNetworkModeWithAnAddressAndAPort) {
  const struct {
    const char* name;
    int mode;
    const wchar_t* address;
    bool port;
    bool loggedIn;
    bool pumps;
    std::vector<std::string> types;  // of the frames the server receives in 40 ticks
  } cases[] = {
      {"basic mode", 0, L"127.0.0.1", true, true, false, {}},
      {"empty address", 1, L"", true, true, false, {}},
      {"port 0", 1, L"127.0.0.1", false, true, false, {}},
      {"not logged in", 1, L"127.0.0.1", true, false, true, {}},
      {"logged in", 1, L"127.0.0.1", true, true, true, {"18", "18"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWorkingMode(c.mode);
    DataServer server;
    CMainFrame& frame = Start();
    frame.SetServerAddress(c.address, c.port ? server.port() : 0);
    // The link is connected to the real server in every case, so missing frames come from the
    // pump's own conditions and not from a missing connection.
    ASSERT_TRUE(frame.GetServerLink().connSvr(L"127.0.0.1", server.port(), false));
    // Sets the state directly; a real login would add its own frames to the list.
    frame.GetServerLink().setLog(c.loggedIn);
    for (int tick = 1; tick <= 40; ++tick)
      ASSERT_TRUE(FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerServer));
    std::vector<std::string> types;
    for (const std::string& line : FramesAfterClose(frame, server))
      types.push_back(ombrix_test::JsonField(line, "type"));
    EXPECT_EQ(types, c.types);
    // The counter moves only while the pump runs: without a login it reaches 40 with no frame
    // sent, with one the frames of ticks 20 and 40 go out, and a stopped pump leaves it at 0.
    EXPECT_EQ(frame.GetServerTicks(), c.pumps ? 40u : 0u);
    app.reset();
    CGlobalData::DestroyInstance();
  }
}

TEST_F(FrameTimers, TheKeepAliveGoesOutOnTick20) {
  WriteWorkingMode(1);
  DataServer server;
  CMainFrame& frame = Start();
  frame.SetServerAddress(L"127.0.0.1", server.port());
  ASSERT_TRUE(frame.GetServerLink().connSvr(L"127.0.0.1", server.port(), false));
  frame.GetServerLink().setLog(true);
  // A record the server has not confirmed, pending from the backup.
  const auto backup = OpenBackupProject(frame, L"P1", 1);
  ASSERT_FALSE(backup.empty());
  BackupSql(backup, "insert into BACKUP_GATHER(dataid) values('线路_1_0_5')");
  frame.GetUploadQueue().Open(frame.GetView()->GetWorkspaceMgr());
  for (int tick = 1; tick <= 19; ++tick)
    FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerServer);
  // One more tick; the frame after it is the one this tick sent.
  FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerServer);
  ASSERT_TRUE(server.waitLog([](const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
      if (ombrix_test::JsonField(line, "type") == "18") return true;
    return false;
  }));
  const std::vector<std::string> frames = FramesAfterClose(frame, server);
  // One frame from 20 ticks: the keep-alive alone, with nothing sent yet for the pending record.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(ombrix_test::JsonField(frames[0], "type"), "18");
  EXPECT_EQ(ombrix_test::JsonField(frames[0], "length"), "12");
  // The upload queue's re-queue timer counted once a tick.
  EXPECT_EQ(frame.GetUploadQueue().Pending().at(L"线路_1_0_5").elapsed, 20u);
}

TEST_F(FrameTimers, ALowBatteryShowsItsNoticeForFiveSeconds) {
  // The limit lies between 9 and 10. The row that shows the notice must also end with it hidden,
  // or the next rows would find it still visible.
  const struct {
    int percent;
    bool shown;
  } cases[] = {{9, true}, {10, false}, {255, false}};
  CMainFrame& frame = Start();
  CDlgProcessMsg* notice = frame.GetProcessMsg();
  ASSERT_NE(notice, nullptr);
  for (const auto& c : cases) {
    SimulateBatteryPercent(c.percent);
    ASSERT_TRUE(FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerBattery));
    SimulateBatteryPercent(-1);
    EXPECT_EQ(notice->isVisible(), c.shown) << c.percent;
    if (!c.shown) continue;
    CRgbaColorCtrl* pane = notice->findChild<CRgbaColorCtrl*>("1283");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(Rgb(pane->grab()), PaneShowing(L"电池电量低！", pane->size()));
    // Ticks 1 to 4 leave the notice up and the fifth takes it down.
    for (int second = 1; second < 5; ++second) {
      FireTimerForTest(notice->GetSafeHwnd(), CDlgProcessMsg::kTickTimer);
      EXPECT_TRUE(notice->isVisible()) << second;
    }
    FireTimerForTest(notice->GetSafeHwnd(), CDlgProcessMsg::kTickTimer);
    EXPECT_FALSE(notice->isVisible());
  }
}

TEST_F(FrameTimers, ALeftButtonPressOnTheTrayIconShowsTheFrame) {
  const struct {
    LPARAM mouse;
    bool shows;
  } cases[] = {{WM_LBUTTONDOWN, true}, {WM_LBUTTONUP, false}, {WM_MOUSEMOVE, false}, {0, false}};
  CMainFrame& frame = Start();
  const TrayIconRecord& tray = frame.GetTrayIcon();
  EXPECT_TRUE(tray.added);
  EXPECT_EQ(tray.id, 100u);
  EXPECT_EQ(tray.tip, L"VeltoMap");
  EXPECT_EQ(tray.callbackMessage, WM_USER + 101);
  for (const auto& c : cases) {
    // Hidden before each message, so a frame shown by an earlier row cannot pass for this one's
    // effect.
    frame.hide();
    // The icon's id, 100, travels as wParam and the mouse message as lParam; the reply is 0
    // whether or not the frame is shown.
    EXPECT_EQ(SendMessage(frame.GetSafeHwnd(), WM_TRAY_NOTIFY, tray.id, c.mouse), 0);
    EXPECT_EQ(frame.isVisible(), c.shows) << c.mouse;
  }
}

}  // namespace
}  // namespace program_test
