// The exit path: the question, the pending sketches (the real question
// about them, worked through its buttons), then the frame's
// shut-down order as its peers see it: a GNSS bridge the program did not
// start left alone, the upload sender and the photo queue stopped, the data server's
// connection closed, the configuration file left as it was.
#include <signal.h>
#include <sys/wait.h>

#include <QPushButton>
#include <QTest>
#include <fstream>
#include <sstream>

#include "data_server.h"
#include "defects/fault_work.h"
#include "frame/map_view_host.h"
#include "geo_socket.h"
#include "gnss_client_fixture.h"
#include "list_texts.h"
#include "login/login_host.h"
#include "peer_program.h"
#include "program_fixture.h"
#include "resources/resource_ids.h"
#include "task_dialogs/dlg_gather_data.h"
#include "ui/dialog_registry.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "view/kel_mapper_view.h"
#include "win/testing/fire_timer.h"
#include "workspace/workspace_mgr.h"

namespace program_test {
namespace {

// The stand-in bridge (tools/nmeafeeder) on the test's bridge port, logging
// the commands it receives.
class StandInBridge {
 public:
  StandInBridge(std::uint16_t port, const std::string& folder)
      : m_log(folder + "/bridge.jsonl"), m_nmea(folder + "/bridge.nmea") {
    std::ofstream(m_nmea) << "";
    m_program = ombrix_test::StartProgram(
        {"/usr/bin/python3", std::string(OMBRIX_SOURCE_DIR) + "/tools/nmeafeeder/nmeafeeder.py",
         "bridge", "--port", std::to_string(port), "--log", m_log, "--nmea", m_nmea,
         "--max-seconds", "60"});
    // Listening once a connection is taken; the probe is logged and closed.
    EXPECT_TRUE(Eventually([&] {
      Geo_Socket probe;
      const bool up = probe.connectTcp(L"127.0.0.1", port);
      probe.close(false);
      return up;
    }));
  }
  ~StandInBridge() {
    kill(m_program.pid, SIGTERM);
    waitpid(m_program.pid, nullptr, 0);
    close(m_program.output);
  }
  int NumberOfNextClient(std::uint16_t port) const {
    return gnss_test::NumberOfNextClient(port, m_log);
  }
  std::vector<std::string> Commands() const {
    std::vector<std::string> commands;
    std::ifstream log(m_log);
    for (std::string line; std::getline(log, line);) {
      const std::string command = ombrix_test::JsonField(line, "command");
      if (!command.empty() && command != "null") commands.push_back(command);
    }
    return commands;
  }

 private:
  std::string m_log;
  std::string m_nmea;
  ombrix_test::StartedProgram m_program;
};

class Exit : public ProgramTest {
 protected:
  // Started, connected to the data server.
  void StartConnected() {
    Start();
    ASSERT_TRUE(app->GetMainWnd()->GetServerLink().connSvr(L"127.0.0.1", server.port(), false));
    configTime = fs::last_write_time(Path("config.xml"));
    ClearDialogScripts();
    ClearMessageBoxScript();
  }
  bool ServerSawClose() const {
    for (const std::string& line : server.logLines())
      if (ombrix_test::JsonField(line, "event") == "close") return true;
    return false;
  }

  DataServer server;
  fs::file_time_type configTime;
};

TEST_F(Exit, NoKeepsEverything) {
  StartConnected();
  QueueMessageBoxAnswer(IDNO);
  app->OnAppExit();
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, L"您真的要退出程序？");
  EXPECT_EQ(ShownMessageBoxes()[0].type, MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST);
  ASSERT_NE(app->GetMainWnd(), nullptr);
  EXPECT_TRUE(app->GetMainWnd()->isVisible());
  EXPECT_TRUE(FireTimerForTest(app->GetMainWnd()->GetSafeHwnd(), CMainFrame::kTimerServer));
  EXPECT_FALSE(ServerSawClose());
}

TEST_F(Exit, APendingSketchLetsTheExitGoOnOnlyWhenTheGatherDialogIsCancelled) {
  const struct {
    int answer;
    bool exits;
  } cases[] = {{IDOK, false}, {IDYES, false}, {IDCANCEL, true}};
  StartConnected();
  for (const auto& c : cases) {
    CCollectStatus& collect = app->GetMainWnd()->GetView()->GetWorkspaceMgr()->GetCollectStatus();
    collect.AddSketch(L"线路");
    collect.AddVertex(L"线路", {1, 2, 0});
    ScriptDialogResult(IDD_GATHER_DATA, c.answer);
    app->OnAppExit();
    EXPECT_EQ(app->GetMainWnd() == nullptr, c.exits) << c.answer;
  }
  EXPECT_EQ(RunDialogIds(), (std::vector<UINT>(3, IDD_GATHER_DATA)));
}

TEST_F(Exit, TheQuestionListsThePendingSketchAndItsButtonsDecide) {
  const struct {
    int button;
    bool exits;
  } cases[] = {{IDOK, false}, {IDCANCEL, true}};  // "是", "否"
  StartConnected();
  for (const auto& c : cases) {
    CCollectStatus& collect = app->GetMainWnd()->GetView()->GetWorkspaceMgr()->GetCollectStatus();
    collect.AddSketch(L"空层");
    collect.AddSketch(L"线路");
    collect.ClearSketch(L"线路");
    collect.AddVertex(L"线路", {1, 2, 0});
    collect.AddVertex(L"线路", {3, 4, 0});
    ListRows shown;
    ScriptDialog(IDD_GATHER_DATA, [&](CDialog& dialog) {
      shown = ListTexts(*static_cast<DlgGatherData&>(dialog).GetList());
      QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(c.button)), Qt::LeftButton);
    });
    app->OnAppExit();
    EXPECT_EQ(shown, (ListRows{{L"线路", L"2"}})) << c.button;
    EXPECT_EQ(app->GetMainWnd() == nullptr, c.exits) << c.button;
  }
}

TEST_F(Exit, TheFrameShutsDownInOrderAndTheSettingsAreNotSavedAgain) {
  StandInBridge bridge(bridgePort, folder.path());
  StartConnected();
  app->OnAppExit();
  EXPECT_EQ(app->GetMainWnd(), nullptr);
  // The frame and the view left the hosts they served.
  EXPECT_EQ(FaultWork(), nullptr);
  EXPECT_EQ(LoginHost(), nullptr);
  EXPECT_EQ(MapViewHost(), nullptr);
  // The dialogs the application makes over its frame go with it.
  app.reset();
  EXPECT_EQ(MakeDialog(IDD_MAIN, nullptr), nullptr);
  // The bridge listening is not one the program started: the exit leaves
  // it alone, without even a connection (the test's probe after the exit
  // is its second client, after the one that saw it listen).
  EXPECT_EQ(bridge.NumberOfNextClient(bridgePort), 2);
  EXPECT_EQ(bridge.Commands(), (std::vector<std::string>{"probe"}));
  EXPECT_TRUE(Eventually([&] { return ServerSawClose(); }));
  EXPECT_EQ(fs::last_write_time(Path("config.xml")), configTime);
}

}  // namespace
}  // namespace program_test
