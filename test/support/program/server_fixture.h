#pragma once
// What the tests of the server dispatch share: the program started in the
// network working mode on a link to the data-server simulator, the server
// pump driven tick by tick, a login dialog double and the reading of the
// frames the simulator logged.

#include <string>
#include <vector>

#include "data_server.h"
#include "hex_text.h"
#include "login/network_dialogs.h"
#include "program_fixture.h"
#include "ras_scripted_provider.h"
#include "test_frames.h"
#include "view/kel_mapper_view.h"
#include "win/testing/fire_timer.h"
#include "workspace/workspace_mgr.h"

namespace program_test {

// Takes the place of the login dialog while it lives.
class LoginDlgDouble : public ILoginDlg {
 public:
  LoginDlgDouble() { RegisteredHost<ILoginDlg>::Register(this); }
  ~LoginDlgDouble() { RegisteredHost<ILoginDlg>::Leave(this); }
  LoginDlgDouble(const LoginDlgDouble&) = delete;
  LoginDlgDouble& operator=(const LoginDlgDouble&) = delete;

  void SetStatusText(const Geo_string& text) override { texts.push_back(text); }
  void SetProgress(int percent) override { progress = percent; }
  void OnBnClickedExit() override { ++exits; }

  std::vector<Geo_string> texts;  // in the order given
  int progress = -1;
  int exits = 0;
};

// The link's cellular provider while it lives.
class ProviderInstalled {
 public:
  explicit ProviderInstalled(Ras_ConnectionManager& provider) { Ras_SetProvider(&provider); }
  ~ProviderInstalled() { Ras_SetProvider(nullptr); }
  ProviderInstalled(const ProviderInstalled&) = delete;
  ProviderInstalled& operator=(const ProviderInstalled&) = delete;
};

class ServerTest : public ProgramTest {
 protected:
  // Network mode, the pump's address and port set to the server's.
  CMainFrame& StartNetwork(const DataServer& server, QSize screen = QSize(240, 320)) {
    WriteWorkingMode(1);
    CMainFrame& frame = Start(screen);
    frame.SetServerAddress(L"127.0.0.1", server.port());
    return frame;
  }
  // StartNetwork, connected and logged in as terminal 0x0102.
  CMainFrame& StartOnline(const DataServer& server, QSize screen = QSize(240, 320)) {
    CMainFrame& frame = StartNetwork(server, screen);
    EXPECT_TRUE(frame.GetServerLink().connSvr(L"127.0.0.1", server.port(), false));
    frame.GetServerLink().setLog(true);
    frame.GetServerLink().setIdFrom(0x0102);
    return frame;
  }
  // Ends the program of the last start, for a table's next case.
  void Stop() {
    app.reset();
    CGlobalData::DestroyInstance();
  }

  // Ticks of timer 6 until `done` holds (false after 20 seconds).
  template <class Condition>
  static bool PumpUntil(CMainFrame& frame, Condition done) {
    return Eventually([&] {
      FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerServer);
      return done();
    });
  }
  // A link that was logged in and lost: timer 1 ticks until the first retry.
  static void RetryNow(CMainFrame& frame) {
    frame.GetLoginState().SetState(&CLoginState::kLoggedIn);
    frame.GetLoginState().SetState(&CLoginState::kLinkLost);
    for (int tick = 1; tick <= 11; ++tick)
      FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerReconnect);
  }
};

// The simulator's log lines of received frames of `type`.
inline std::vector<std::string> FramesOfType(const DataServer& server, int type) {
  std::vector<std::string> frames;
  for (const std::string& line : server.framesIn())
    if (ombrix_test::JsonField(line, "type") == std::to_string(type)) frames.push_back(line);
  return frames;
}

// Whether the simulator saw a connection close.
inline bool Closed(const DataServer& server) {
  for (const std::string& line : server.logLines())
    if (ombrix_test::JsonField(line, "event") == "close") return true;
  return false;
}

// The server's configuration: the position-report interval. Sent last, it
// marks that the frames before it were read.
inline std::vector<std::uint8_t> Config(std::uint32_t interval) {
  return makeFrame(22, Body().u32(0).u32(interval).bytes);
}

// The server's acknowledgement of an uploaded record.
inline std::vector<std::uint8_t> Confirm(std::uint16_t ackType, std::uint16_t result,
                                         const std::string& stem, std::uint32_t n1,
                                         std::uint16_t n2, std::uint32_t n3) {
  return makeFrame(21, Body()
                           .u16(ackType)
                           .u16(0)
                           .u16(result)
                           .text(stem, 128)
                           .text("", 128)
                           .u32(n1)
                           .u16(n2)
                           .u32(n3)
                           .bytes);
}

// A script step sending `frame`.
inline std::string SendStep(const std::vector<std::uint8_t>& frame) {
  return R"({"send_hex": ")" + ombrix_test::HexOf(frame) + R"("})";
}

inline std::string Gbk(const wchar_t* text) { return Geo_string(text).toMultiByte(); }

// Makes and opens project `name` (WGS 84, Gauss-Krueger at 117 degrees east)
// in the view's projects folder.
inline bool CreateProject(CMainFrame& frame, const wchar_t* name) {
  const ProjectCoordSys coordSys = {
      L"GCS_WGS_1984,D_WGS_1984,WGS_1984,6378137.0,298.257223563,0.0,Degree,0.0174532925199433,"
      L"Gauss_Kruger,0.00,117.000000,1.00,500000.00,0.00,Meter,1.0,",
      L"0,0,0,0,0,0,0,1,0,0,0,0,", 0};
  std::vector<Geo_string> errors;
  return frame.GetView()->GetWorkspaceMgr()->CreateProject(name, coordSys, {}, {}, errors);
}

}  // namespace program_test
