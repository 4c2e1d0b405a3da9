// The login answers, the loss of the link and the reconnect, against the
// data-server simulator, with the scripted cellular link.

#include <cerrno>

#include "comm_msghead.h"
#include "full_listener.h"
#include "geo_error.h"
#include "geo_gbk_field.h"
#include "meters/meter_frames.h"
#include "server_fixture.h"

namespace program_test {
namespace {

class ServerLogin : public ServerTest {};

TEST_F(ServerLogin, ARetryBringsUpTheCellularLinkAndLogsInWithTheCutNameAndPassword) {
  // The server knows the name cut to 11 bytes (the 12th would split a
  // character) and the first 28 bytes of the 30-byte password.
  const std::string users = R"({")" + Geo_ToUTF8(L"a外业测量员") +
                            R"(": {"password": "0123456789abcdefghijklmnopqr",)"
                            R"( "terminal": 70000, "result": 10}})";
  const struct {
    QSize screen;
    UINT onlineIcon;
  } cases[] = {{QSize(240, 320), 638}, {QSize(480, 640), 635}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.onlineIcon);
    DataServer server({}, users);
    CMainFrame& frame = StartNetwork(server, c.screen);
    frame.SetServerSettings(L"127.0.0.1", server.port(), L"a外业测量员甲",
                            L"0123456789abcdefghijklmnopqrst");
    Ras_ScriptedProvider cellular;
    cellular.destinations = {L"Internet 设置"};
    cellular.attempts = {Ras_ScriptedProvider::Attempt{}};
    const ProviderInstalled installed(cellular);
    LoginDlgDouble login;

    RetryNow(frame);
    EXPECT_EQ(cellular.establishedIndexes, (std::vector<std::uint32_t>{0}));
    ASSERT_TRUE(PumpUntil(frame, [&] { return frame.GetServerLink().isLog(); }));
    EXPECT_EQ(frame.GetServerLink().getID(), 4464);  // 70000's low 16 bits
    EXPECT_EQ(frame.GetView()->GetOnlineIcon(), c.onlineIcon);
    EXPECT_FALSE(frame.GetLoginState().IsActive());
    ASSERT_FALSE(login.texts.empty());
    EXPECT_EQ(login.texts.back(), Geo_string(L"登录成功！"));
    EXPECT_EQ(login.progress, 100);
    // The dialog closes a second later, once.
    EXPECT_EQ(login.exits, 0);
    EXPECT_TRUE(Eventually([&] { return login.exits == 1; }));
    Stop();
  }
}

TEST_F(ServerLogin, RefusedLoginsCloseTheLinkWithTheirTexts) {
  const struct {
    const wchar_t* user;
    const wchar_t* password;
    const wchar_t* text;
  } cases[] = {
      {L"nobody", L"field-pass", L"该用户名不存在！"},               // 11
      {L"survey01", L"wrong", L"密码错误！！"},                      // 12
      {L"elsewhere", L"field-pass", L"该用户已经在其他地方登陆！"},  // 13
      {L"portfail", L"field-pass", L"端口错误！"},                   // 14
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Geo_ToUTF8(c.text));
    DataServer server;
    CMainFrame& frame = StartNetwork(server);
    frame.SetServerSettings(L"127.0.0.1", server.port(), c.user, c.password);
    LoginDlgDouble login;
    RetryNow(frame);
    ASSERT_TRUE(PumpUntil(frame, [&] { return Closed(server); }));
    EXPECT_FALSE(frame.GetServerLink().isLog());
    ASSERT_FALSE(login.texts.empty());
    EXPECT_EQ(login.texts.back(), Geo_string(c.text));
    EXPECT_EQ(login.progress, 0);
    EXPECT_EQ(frame.GetView()->GetOnlineIcon(), 639u);
    Stop();
  }
}

TEST_F(ServerLogin, AClosedConnectionShowsTheLossAndStartsReconnecting) {
  const struct {
    QSize screen;
    UINT offlineIcon;
  } cases[] = {{QSize(240, 320), 639}, {QSize(480, 640), 640}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offlineIcon);
    DataServer server({R"({"close": true})"});
    CMainFrame& frame = StartOnline(server, c.screen);
    frame.GetView()->ShowOnlineState(true);
    frame.GetLoginState().SetState(&CLoginState::kLoggedIn);
    LoginDlgDouble login;
    ASSERT_TRUE(PumpUntil(frame, [&] { return !frame.GetServerLink().isLog(); }));
    EXPECT_EQ(login.texts, (std::vector<Geo_string>{L"与服务器的连接断开!"}));
    EXPECT_EQ(frame.GetView()->GetOnlineIcon(), c.offlineIcon);
    // State 2 after a login: reconnecting.
    EXPECT_TRUE(frame.GetLoginState().IsActive());
    Stop();
  }
}

// A frame built while the link was down waits for the next login, but only
// under the account it was built for: another user's login, or a refused
// login, drops it (the upload queue keeps what matters and sends it again).
TEST_F(ServerLogin, FramesWaitingOnTheLinkGoOutOnlyUnderTheAccountTheyWereBuiltFor) {
  const std::string users =
      R"({"survey01": {"password": "field-pass", "terminal": 258, "result": 10},)"
      R"( "survey02": {"password": "field-pass", "terminal": 261, "result": 10}})";
  const struct {
    const char* name;
    bool refusedFirst;    // a login with a wrong password comes in between
    const wchar_t* user;  // who logs in then
    bool sent;
  } cases[] = {
      {"the same user again", false, L"survey01", true},
      {"another user", false, L"survey02", false},
      {"after a refused login", true, L"survey01", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataServer server({}, users);
    CMainFrame& frame = StartNetwork(server);
    CMapComm& link = frame.GetServerLink();
    const auto logIn = [&](const wchar_t* user, const wchar_t* password) {
      frame.SetServerSettings(L"127.0.0.1", server.port(), user, password);
      RetryNow(frame);
    };
    const auto closes = [&] {
      int count = 0;
      for (const std::string& line : server.logLines())
        if (ombrix_test::JsonField(line, "event") == "close") ++count;
      return count;
    };
    logIn(L"survey01", L"field-pass");
    ASSERT_TRUE(PumpUntil(frame, [&] { return link.isLog(); }));
    server.dropConnections();
    ASSERT_TRUE(PumpUntil(frame, [&] { return !link.isLog(); }));
    Comm_Meter query;
    Geo_FillGbkField(query.gid, sizeof query.gid, L"early");
    ASSERT_TRUE(SendMeterData(&link, kCommServerId, kMsgMeterQuery, query));
    if (c.refusedFirst) {
      logIn(L"survey01", L"wrong");
      ASSERT_TRUE(PumpUntil(frame, [&] { return closes() == 2; }));
      ASSERT_FALSE(link.isLog());
    }
    logIn(c.user, L"field-pass");
    ASSERT_TRUE(PumpUntil(frame, [&] { return link.isLog(); }));
    // A task-list query asked now marks what the server has read.
    frame.RequestTaskList();
    ASSERT_TRUE(PumpUntil(frame, [&] { return !FramesOfType(server, 3).empty(); }));
    EXPECT_EQ(FramesOfType(server, 37).size(), c.sent ? 1u : 0u);
    Stop();
  }
}

TEST_F(ServerLogin, ARetryAgainstAFullAcceptQueueGivesUpAtTheConnectTimeOut) {
  FullListener listener;
  ASSERT_TRUE(listener.full());
  WriteWorkingMode(1);
  CMainFrame& frame = Start();
  frame.SetServerAddress(L"127.0.0.1", listener.port());
  // Returns, not connected, because the wait timed out (no refusal came).
  RetryNow(frame);
  EXPECT_EQ(Geo_GetLastError(), ETIMEDOUT);
  EXPECT_FALSE(frame.GetServerLink().isLog());
  EXPECT_EQ(frame.GetLoginState().GetAttempts(), 1u);
}

}  // namespace
}  // namespace program_test
