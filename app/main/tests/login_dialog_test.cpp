// The login dialog worked as a user would, with the real main frame and the
// data-server simulator on 127.0.0.1: the answers it shows, what it sends
// and stores, the duplicate login, the second user, and the reconnect after
// the server drops the link. With OMBRIX_UI_PICTURES naming a folder the
// dialog's screens are saved there as PNGs.

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "dialog_tidiness.h"
#include "full_listener.h"
#include "login/dlg_login.h"
#include "registry/registry.h"
#include "server_fixture.h"
#include "settings/config_file.h"
#include "ui/message_box.h"
#include "ui/modal_run.h"
#include "ui_pictures.h"

namespace program_test {
namespace {

// Known to the simulator's default table: answered 10.
const QString kUser = QStringLiteral("survey01");
const QString kPassword = QStringLiteral("field-pass");

// Looks a control up by its id and casts it with dynamic_cast, so a missing control and one of
// another type both give null and record a failure with the id. The EXPECT does not stop the test
// and the helpers below dereference the result at once, so callers must pass an id that exists in
// the dialog and the class it really has.
template <class Control = QWidget>
Control* Item(CDialog& dialog, int id) {
  auto* control = dynamic_cast<Control*>(dialog.GetDlgItem(id));
  EXPECT_NE(control, nullptr) << id;
  return control;
}

// Keys for plain ASCII; Chinese text arrives as the input method commits it.
void Type(CDialog& dialog, int id, const QString& text) {
  auto* edit = Item<QLineEdit>(dialog, id);
  // Keys go in beside whatever the field already holds, so saved settings or the text of an
  // earlier attempt in the same dialog are removed first.
  edit->clear();
  // An empty text counts as ASCII here and sends no keys, which leaves the field cleared. One
  // character at or above 0x80 sends the whole text through the input method.
  if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
    QTest::keyClicks(edit, text);
    return;
  }
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QCoreApplication::sendEvent(edit, &commit);
}

// The click is delivered before this returns, so a test can read the status line straight
// afterwards and see what the button's handler left there. Asking for QAbstractButton lets the
// same helper work push buttons and radio buttons.
void Press(CDialog& dialog, int id) {
  QTest::mouseClick(Item<QAbstractButton>(dialog, id), Qt::LeftButton);
}

QString Status(CDialog& dialog) {
  return Item<QLabel>(dialog, CDlgLogin::IDC_STATIC_STATUS)->text();
}

int Progress(CDialog& dialog) {
  return Item<QProgressBar>(dialog, CDlgLogin::IDC_PROGRESS)->value();
}

// Fills the four fields as a user would, without pressing the button. The port goes through the
// keyboard too, so the field's own limits apply to it.
void Enter(CDialog& dialog, std::uint16_t port, const QString& user, const QString& password) {
  Type(dialog, CDlgLogin::IDC_EDIT_ADDRESS, QStringLiteral("127.0.0.1"));
  Type(dialog, CDlgLogin::IDC_EDIT_PORT, QString::number(port));
  Type(dialog, CDlgLogin::IDC_EDIT_USER, user);
  Type(dialog, CDlgLogin::IDC_EDIT_PASSWORD, password);
}

// Counts over the whole log of this server, so the number covers all connections since it was
// made: 1 after the first login and 2 once a second connection was accepted. The server logs on
// its own time, so a count that is expected to rise has to be waited for.
int CountEvents(const DataServer& server, const char* event) {
  int count = 0;
  for (const std::string& line : server.logLines())
    if (ombrix_test::JsonField(line, "event") == event) ++count;
  return count;
}

// Fixture that gives each test its own registry folder and runs the login dialog under a scripted
// driver. Tests start the frame with StartNetworkMode, then call RunLogin with the steps of the
// user, or LogIn when a finished login is just the starting point.
class LoginDialog : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // The registry of the test, not the machine's.
    if (const char* previous = std::getenv("XDG_CONFIG_HOME")) m_previousConfig = previous;
    // The old value was copied into a string first, because the pointer from getenv need not
    // survive a change of the environment.
    setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
  }
  void TearDown() override {
    // Scripts and recorded boxes are kept outside the fixture, so they are cleared here, even
    // after a failed assertion, before another test can meet them.
    ClearDialogScripts();
    ClearMessageBoxScript();
    ServerTest::TearDown();
    // Restored after the base class has torn down, so whatever that does still sees the test's
    // folder. An empty optional means the variable was not set before, and it is removed again
    // instead of being left as an empty string.
    if (m_previousConfig)
      setenv("XDG_CONFIG_HOME", m_previousConfig->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

  // Network mode, with the boxes of the start-up forgotten.
  CMainFrame& StartNetworkMode(QSize screen = QSize(240, 320)) {
    // The mode is written before the frame is started, so that the start-up finds it.
    WriteWorkingMode(1);
    CMainFrame& frame = Start(screen);
    // Tests that expect exactly one message box count from here.
    ClearMessageBoxScript();
    return frame;
  }

  // Runs the login dialog as the main menu does, worked by `driver`.
  static int RunLogin(CMainFrame& frame, const std::function<void(CDlgLogin&)>& driver) {
    // The script is registered before the modal run, since RunDialog does not return until the
    // dialog is finished. The driver is called with the open dialog; the cast to a reference
    // throws if the template ever makes another class.
    ScriptDialog(CDlgLogin::kTemplateId,
                 [&](CDialog& dialog) { driver(dynamic_cast<CDlgLogin&>(dialog)); });
    const int result = RunDialog(CDlgLogin::kTemplateId, &frame);
    // The driver refers to this call's objects.
    ClearDialogScripts();
    return result;
  }

  // Logs in through the dialog; the dialog closes itself after the success.
  static void LogIn(CMainFrame& frame, const DataServer& server, const QString& user = kUser,
                    const QString& password = kPassword) {
    // An ASSERT inside this lambda leaves the lambda and not the test. The check for IDOK after
    // the run is therefore needed as well: it tells a dialog that closed by its own success from
    // one that ended otherwise.
    const int result = RunLogin(frame, [&](CDlgLogin& dialog) {
      Enter(dialog, server.port(), user, password);
      Press(dialog, CDlgLogin::IDC_BUTTON_LOGIN);
      // The login is answered first and the dialog goes away some time later, so the two are
      // waited for in that order.
      ASSERT_TRUE(PumpUntil(frame, [&] { return frame.GetServerLink().isLog(); }));
      ASSERT_TRUE(Eventually([&] { return !dialog.isVisible(); }));
    });
    EXPECT_EQ(result, IDOK);
  }

  // Value of XDG_CONFIG_HOME before the test; empty if it was not set.
  std::optional<std::string> m_previousConfig;
};

TEST_F(LoginDialog, ASuccessfulLoginShowsItsProgressAndClosesTheDialog) {
  DataServer server;
  CMainFrame& frame = StartNetworkMode();
  const int result = RunLogin(frame, [&](CDlgLogin& dialog) {
    // LoginDlg gives the open dialog, and null again once it has hidden itself, as checked at the
    // end of this driver.
    EXPECT_EQ(LoginDlg(), &dialog);
    EXPECT_EQ(Status(dialog), QStringLiteral("离线"));
    Enter(dialog, server.port(), kUser, kPassword);
    Press(dialog, CDlgLogin::IDC_BUTTON_LOGIN);
    // Read before the event loop is pumped, so the answer cannot have been handled yet and the
    // intermediate text is still there.
    EXPECT_EQ(Status(dialog), QStringLiteral("登录中..."));
    ASSERT_TRUE(PumpUntil(frame, [&] { return frame.GetServerLink().isLog(); }));
    EXPECT_EQ(Status(dialog), QStringLiteral("登录成功！"));
    EXPECT_EQ(Progress(dialog), 100);
    EXPECT_TRUE(dialog.isVisible()) << "open for a second more";
    EXPECT_TRUE(Eventually([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(LoginDlg(), nullptr);
  });
  EXPECT_EQ(result, IDOK);
  const std::vector<std::string> logins = FramesOfType(server, 1);
  // Must stop the test on failure, because the lines below index the first entry.
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(ombrix_test::JsonField(logins[0], "length"), "56");
  EXPECT_EQ(ombrix_test::JsonField(logins[0], "errors"), "[]");
  EXPECT_EQ(ombrix_test::JsonField(logins[0], "hex"), "") << "a login's bytes are never logged";
  // Answered 10 from the simulator's table: the name and password it read
  // were the typed ones.
  EXPECT_EQ(frame.GetServerLink().getID(), 0x0102);
  // A first login that succeeds leaves no reconnect schedule running.
  EXPECT_FALSE(frame.GetLoginState().IsActive());
}

// Each case gets its own server and frame, so a refusal cannot colour the next one. For survey01
// with "wrong", the simulator knows the name but not the password and answers 12; the dialog then
// shows the password text, puts the progress back to 0 and stays open for another try.
TEST_F(LoginDialog, RefusedLoginsShowTheirTextsAndLeaveTheDialogOpen) {
  const struct {
    const char* user;
    const char* password;
    const char* text;
  } cases[] = {
      {"nobody", "field-pass", "该用户名不存在！"},               // 11
      {"survey01", "wrong", "密码错误！！"},                      // 12
      {"elsewhere", "field-pass", "该用户已经在其他地方登陆！"},  // 13
      {"portfail", "field-pass", "端口错误！"},                   // 14
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DataServer server;
    CMainFrame& frame = StartNetworkMode();
    RunLogin(frame, [&](CDlgLogin& dialog) {
      Enter(dialog, server.port(), QString::fromUtf8(c.user), QString::fromUtf8(c.password));
      Press(dialog, CDlgLogin::IDC_BUTTON_LOGIN);
      // Waits for the end of the connection and not just for the text, so the checks below see the
      // state after the link was given up.
      ASSERT_TRUE(PumpUntil(frame, [&] { return Closed(server); }));
      EXPECT_EQ(Status(dialog), QString::fromUtf8(c.text));
      EXPECT_EQ(Progress(dialog), 0);
      EXPECT_FALSE(frame.GetServerLink().isLog());
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(LoginDlg(), &dialog);
    });
    // One frame for one press: a refusal is not followed by another attempt.
    EXPECT_EQ(FramesOfType(server, 1).size(), 1u);
    Stop();
  }
}

// Nothing listens on the port: a message box, no frame queued, the settings
// kept all the same.
TEST_F(LoginDialog, AClosedPortShowsTheFailureAndSendsNothing) {
  const ombrix_test::ClosedPort closed;
  const std::uint16_t port = closed.port();
  CMainFrame& frame = StartNetworkMode();
  RunLogin(frame, [&](CDlgLogin& dialog) {
    Enter(dialog, port, kUser, kPassword);
    Press(dialog, CDlgLogin::IDC_BUTTON_LOGIN);
    // Nothing is pumped between the press and this check: the failed connect is already known when
    // the click returns.
    EXPECT_NE(Status(dialog), QStringLiteral("登录中..."));
    EXPECT_TRUE(dialog.isVisible());
  });
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, std::wstring(L"连接服务器失败!"));
  EXPECT_EQ(frame.GetServerLink().sendBuf.used, 0);
  Geo_string address, user;
  int kept = 0;
  // Read back from the frame after the dialog has gone, which shows that the entries were stored
  // although the connection failed.
  frame.GetServerSettings(address, kept, user);
  EXPECT_EQ(kept, port);
  EXPECT_EQ(user, kUser.toStdWString());
}

// The status line tells the last attempt's end: after a refused password,
// a server that cannot be reached reads as such there too.
TEST_F(LoginDialog, AFailedConnectionAfterARefusalShowsTheFailureInTheStatus) {
  DataServer server;
  const ombrix_test::ClosedPort closed;
  CMainFrame& frame = StartNetworkMode();
  RunLogin(frame, [&](CDlgLogin& dialog) {
    Enter(dialog, server.port(), kUser, QStringLiteral("wrong"));
    Press(dialog, CDlgLogin::IDC_BUTTON_LOGIN);
    // The first attempt has to be completely over, with its refusal on the status line, or the
    // later text would not prove that the old one was replaced.
    ASSERT_TRUE(PumpUntil(frame, [&] { return Closed(server); }));
    ASSERT_EQ(Status(dialog), QStringLiteral("密码错误！！"));
    Enter(dialog, closed.port(), kUser, kPassword);
    Press(dialog, CDlgLogin::IDC_BUTTON_LOGIN);
    EXPECT_EQ(Status(dialog), QStringLiteral("连接服务器失败!"));
    EXPECT_TRUE(dialog.isVisible());
  });
  // One box for two attempts: the refusal was told in the status line alone, the failed connection
  // in both places.
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, std::wstring(L"连接服务器失败!"));
}

// A server that never answers the connection: the connect gives up after
// its time-out instead of holding the window for minutes.
TEST_F(LoginDialog, ASilentServerShowsTheFailureAfterTheConnectTimeOut) {
  FullListener listener;
  // The test depends on this precondition: if the listener could still accept, the connect would
  // succeed and no time-out would be met.
  ASSERT_TRUE(listener.full());
  CMainFrame& frame = StartNetworkMode();
  RunLogin(frame, [&](CDlgLogin& dialog) {
    Enter(dialog, listener.port(), kUser, kPassword);
    Press(dialog, CDlgLogin::IDC_BUTTON_LOGIN);
  });
  ASSERT_EQ(ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(ShownMessageBoxes()[0].text, std::wstring(L"连接服务器失败!"));
}

TEST_F(LoginDialog, TheSettingsFileKeepsAddressPortAndUserButNoPassword) {
  // Mixes ASCII and Chinese so that its encodings differ from each other, and is unusual enough
  // not to turn up in a file by chance.
  const std::string password = Geo_ToUTF8(L"Pw测试7319");
  // The table is pieced together as JSON around the UTF-8 name and password. It gives this user
  // the result 10, so the login below succeeds and the settings are stored by the normal path.
  DataServer server({}, R"({")" + Geo_ToUTF8(L"外业甲") + R"(": {"password": ")" + password +
                            R"(", "terminal": 7, "result": 10}})");
  CMainFrame& frame = StartNetworkMode();
  LogIn(frame, server, QStringLiteral("外业甲"), QString::fromUtf8(password.c_str()));
  // A reader of its own takes the values from the file, so the test does not rely on what the
  // frame remembers.
  CConfigFile config(L"config.xml");
  Geo_string address, user;
  int port = 0;
  ASSERT_TRUE(config.ReadServer(address, port, user));
  EXPECT_EQ(address, Geo_string(L"127.0.0.1"));
  EXPECT_EQ(port, server.port());
  EXPECT_EQ(user, Geo_string(L"外业甲"));
  // The password in every form a file could hold it, in no file of the
  // program's folder or its settings.
  const std::wstring wide = L"Pw测试7319";
  const std::u16string utf16 = u"Pw测试7319";
  // The text has 8 characters, 6 of them ASCII: 12 bytes in UTF-8, 16 in UTF-16 and 32 as wchar_t
  // where that is four bytes wide. A search for one form would miss the others.
  const std::vector<std::string> forms = {
      password, Geo_string(wide).toMultiByte(),
      std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t)),
      std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * sizeof(char16_t))};
  int files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& form : forms)
      EXPECT_EQ(bytes.find(form), std::string::npos) << entry.path();
  }
  // Without a single file the loop above would pass without having looked at anything.
  EXPECT_GT(files, 0);
  EXPECT_TRUE(frame.HoldsPassword(wide)) << "kept in memory for the reconnect";
}

// The first login leaves one connection and one login frame in the log. The second press must
// leave both counts at 1 and the send buffer empty, while the link stays logged in.
TEST_F(LoginDialog, ASecondLoginAsTheSameUserSendsNothing) {
  DataServer server;
  CMainFrame& frame = StartNetworkMode();
  LogIn(frame, server);
  RunLogin(frame, [&](CDlgLogin& dialog) {
    EXPECT_EQ(Status(dialog), QStringLiteral("在线"));
    EXPECT_EQ(Item<QLineEdit>(dialog, CDlgLogin::IDC_EDIT_ADDRESS)->text(),
              QStringLiteral("127.0.0.1"));
    // The address, port and user are filled in from the first login, but the password is not, so
    // it is typed again.
    Type(dialog, CDlgLogin::IDC_EDIT_PASSWORD, kPassword);
    Press(dialog, CDlgLogin::IDC_BUTTON_LOGIN);
    EXPECT_EQ(Status(dialog), QStringLiteral("您已登录survey01,不能重复登录"));
  });
  EXPECT_TRUE(frame.GetServerLink().isLog());
  EXPECT_EQ(frame.GetServerLink().sendBuf.used, 0);
  EXPECT_FALSE(frame.GetLoginState().IsActive());
  EXPECT_EQ(CountEvents(server, "connect"), 1);
  EXPECT_EQ(FramesOfType(server, 1).size(), 1u);
}

// Another user while logged in: the reconnect schedule starts (a loss after
// a login), a new connection logs in, and its success stops the schedule.
TEST_F(LoginDialog, AnotherUserWhileLoggedInConnectsAnew) {
  // The two users have different terminals, which lets the test tell from the link's ID whose
  // login is in force.
  DataServer server({}, R"({"survey01": {"password": "a", "terminal": 1, "result": 10},)"
                        R"( "survey02": {"password": "b", "terminal": 2, "result": 10}})");
  CMainFrame& frame = StartNetworkMode();
  LogIn(frame, server, kUser, QStringLiteral("a"));
  RunLogin(frame, [&](CDlgLogin& dialog) {
    Type(dialog, CDlgLogin::IDC_EDIT_USER, QStringLiteral("survey02"));
    Type(dialog, CDlgLogin::IDC_EDIT_PASSWORD, QStringLiteral("b"));
    Press(dialog, CDlgLogin::IDC_BUTTON_LOGIN);
    // Leaving the old link already starts the schedule within the press, before the new login is
    // answered.
    EXPECT_TRUE(frame.GetLoginState().IsActive());
    EXPECT_EQ(Status(dialog), QStringLiteral("登录中..."));
    ASSERT_TRUE(PumpUntil(frame, [&] { return FramesOfType(server, 1).size() == 2; }));
    // Waiting for isLog alone would not say which user is logged in; ID 2 belongs to survey02.
    ASSERT_TRUE(PumpUntil(frame, [&] { return frame.GetServerLink().getID() == 2; }));
    EXPECT_TRUE(Eventually([&] { return !dialog.isVisible(); }));
  });
  EXPECT_EQ(CountEvents(server, "connect"), 2);
  EXPECT_TRUE(frame.GetServerLink().isLog());
  EXPECT_FALSE(frame.GetLoginState().IsActive());
}

TEST_F(LoginDialog, GprsBringsUpTheCellularLinkAndWifiDoesNot) {
  const struct {
    int radio;
    std::vector<std::uint32_t> established;
  } cases[] = {{CDlgLogin::IDC_RADIO_GPRS, {0}}, {CDlgLogin::IDC_RADIO_WIFI, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radio);
    DataServer server;
    CMainFrame& frame = StartNetworkMode();
    // Stands in for the system's dial-up with one destination and one attempt, and records the
    // index of each destination that is brought up: {0} is expected for GPRS and an empty list for
    // Wi-Fi.
    Ras_ScriptedProvider cellular;
    cellular.destinations = {L"Internet 设置"};
    cellular.attempts = {Ras_ScriptedProvider::Attempt{}};
    // Declared after the provider, so it is destroyed before the object it refers to. Stop at the
    // end of the loop body still runs with the provider in place.
    const ProviderInstalled installed(cellular);
    RunLogin(frame, [&](CDlgLogin& dialog) {
      auto* gprs = Item<QRadioButton>(dialog, CDlgLogin::IDC_RADIO_GPRS);
      auto* wifi = Item<QRadioButton>(dialog, CDlgLogin::IDC_RADIO_WIFI);
      EXPECT_TRUE(gprs->isChecked());
      EXPECT_FALSE(wifi->isChecked());
      // GPRS is checked at first, so moving to Wi-Fi and then to the case's radio makes the GPRS
      // case a real change back and not just the default.
      Press(dialog, CDlgLogin::IDC_RADIO_WIFI);
      EXPECT_TRUE(wifi->isChecked());
      EXPECT_FALSE(gprs->isChecked());
      Press(dialog, c.radio);
      Press(dialog, c.radio);  // a second press keeps it checked
      EXPECT_TRUE(Item<QRadioButton>(dialog, c.radio)->isChecked());
      EXPECT_EQ(gprs->isChecked(), !wifi->isChecked());
      Enter(dialog, server.port(), kUser, kPassword);
      Press(dialog, CDlgLogin::IDC_BUTTON_LOGIN);
      // Both choices go on to the server connection; they differ just in the cellular link.
      EXPECT_EQ(Status(dialog), QStringLiteral("登录中..."));
    });
    EXPECT_EQ(cellular.establishedIndexes, c.established);
    Stop();
  }
}

// The same frame opens the dialog three times while the registry value changes between the runs,
// so the default has to be read anew at each opening.
TEST_F(LoginDialog, ThePasswordStartsWithTheConfiguredDefaultAndIsHidden) {
  CMainFrame& frame = StartNetworkMode();
  RunLogin(frame, [&](CDlgLogin& dialog) {
    auto* password = Item<QLineEdit>(dialog, CDlgLogin::IDC_EDIT_PASSWORD);
    EXPECT_EQ(password->text(), QString()) << "no password of the program's own";
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  });
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, L"software\\Ombrix", &key), ERROR_SUCCESS);
  const std::wstring configured = L"现场口令9";
  // The size is given in bytes and includes the terminating null: 5 characters and the null make 6
  // units, or 24 bytes with a four-byte wchar_t.
  ASSERT_EQ(RegSetValueEx(key, L"DefaultPassword", REG_SZ,
                          reinterpret_cast<const std::uint8_t*>(configured.c_str()),
                          static_cast<std::uint32_t>((configured.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  RunLogin(frame, [&](CDlgLogin& dialog) {
    EXPECT_EQ(Item<QLineEdit>(dialog, CDlgLogin::IDC_EDIT_PASSWORD)->text(),
              QString::fromStdWString(configured));
  });
  // A value that is not text is no password.
  const std::uint32_t number = 1234;
  ASSERT_EQ(RegSetValueEx(key, L"DefaultPassword", REG_DWORD,
                          reinterpret_cast<const std::uint8_t*>(&number), sizeof number),
            ERROR_SUCCESS);
  RegCloseKey(key);
  RunLogin(frame, [&](CDlgLogin& dialog) {
    EXPECT_EQ(Item<QLineEdit>(dialog, CDlgLogin::IDC_EDIT_PASSWORD)->text(), QString());
  });
}

// The link takes a 16-bit port: a larger number is never typed in, so it
// cannot be cut into another port.
TEST_F(LoginDialog, ThePortTakesOnlyAPortNumber) {
  CMainFrame& frame = StartNetworkMode();
  RunLogin(frame, [&](CDlgLogin& dialog) {
    // The field judges each key as it comes. Of "70000" the first four digits give 7000, and the
    // fifth would make a number above 65535, so it is dropped. In "8a8-50" the letter and the dash
    // are left out and the digits close up to 8850.
    const struct {
      const char* typed;
      const char* kept;
    } cases[] = {{"65535", "65535"}, {"70000", "7000"}, {"8a8-50", "8850"}, {"0", "0"}};
    for (const auto& c : cases) {
      Type(dialog, CDlgLogin::IDC_EDIT_PORT, QString::fromLatin1(c.typed));
      EXPECT_EQ(Item<QLineEdit>(dialog, CDlgLogin::IDC_EDIT_PORT)->text(),
                QString::fromLatin1(c.kept))
          << c.typed;
    }
  });
}

// The server drops the link after a login: the open dialog says so, and
// timer 1's eleventh tick connects and logs in again.
TEST_F(LoginDialog, ADropAfterALoginReconnectsOnTheEleventhTick) {
  DataServer server;
  CMainFrame& frame = StartNetworkMode();
  LogIn(frame, server);
  RunLogin(frame, [&](CDlgLogin& dialog) {
    // The dialog is opened again after the login so that it is there to show the loss.
    server.dropConnections();
    ASSERT_TRUE(PumpUntil(frame, [&] { return !frame.GetServerLink().isLog(); }));
    EXPECT_EQ(Status(dialog), QStringLiteral("与服务器的连接断开!"));
  });
  EXPECT_TRUE(frame.GetLoginState().IsActive());
  // The ticks are fired by hand, so the test need not wait for the real timer. Ten of them leave
  // the attempts at 0 and the connections at 1; the one after the checks makes the first attempt.
  for (int tick = 1; tick <= 10; ++tick)
    FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerReconnect);
  EXPECT_EQ(frame.GetLoginState().GetAttempts(), 0u);
  EXPECT_EQ(CountEvents(server, "connect"), 1);
  FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerReconnect);
  EXPECT_EQ(frame.GetLoginState().GetAttempts(), 1u);
  ASSERT_TRUE(PumpUntil(frame, [&] { return FramesOfType(server, 1).size() == 2; }));
  // The second login frame came over the second connection, so the client really connected anew.
  EXPECT_EQ(ombrix_test::JsonField(FramesOfType(server, 1)[1], "conn"), "2");
  // The arrival of the frame is not yet its answer, so the login state is waited for separately.
  // Its success stops the schedule.
  ASSERT_TRUE(PumpUntil(frame, [&] { return frame.GetServerLink().isLog(); }));
  EXPECT_FALSE(frame.GetLoginState().IsActive());
}

// Dropped before the login was answered: no login succeeded, so nothing
// tries again.
TEST_F(LoginDialog, ADropBeforeAnyLoginBringsNoNewConnection) {
  DataServer server;
  CMainFrame& frame = StartNetworkMode();
  RunLogin(frame, [&](CDlgLogin& dialog) {
    Enter(dialog, server.port(), kUser, kPassword);
    Press(dialog, CDlgLogin::IDC_BUTTON_LOGIN);
    // Waits on the server's log without pumping the frame, which keeps the frame from sending its
    // login between the connect and the drop.
    ASSERT_TRUE(server.waitLog([&](auto&) { return CountEvents(server, "connect") == 1; }));
    server.dropConnections();
    // Gone before the login frame leaves on the next server tick.
    ASSERT_TRUE(server.waitLog([&](auto&) { return CountEvents(server, "drop") == 1; }));
    // Both sides must have noticed the end: the server's log shows the connection closed and the
    // dialog has left its waiting text.
    ASSERT_TRUE(PumpUntil(
        frame, [&] { return Closed(server) && Status(dialog) != QStringLiteral("登录中..."); }));
    EXPECT_EQ(Status(dialog), QStringLiteral("与服务器的连接断开!"));
  });
  // Far more than the eleven ticks after which a running schedule would connect.
  for (int tick = 1; tick <= 100; ++tick)
    FireTimerForTest(frame.GetSafeHwnd(), CMainFrame::kTimerReconnect);
  EXPECT_FALSE(frame.GetLoginState().IsActive());
  EXPECT_EQ(frame.GetLoginState().GetAttempts(), 0u);
  EXPECT_EQ(CountEvents(server, "connect"), 1);
}

// The dialog on both screens, tidy, in the states the user meets; saved as
// pictures when asked.
class LoginDialogScreens : public LoginDialog, public ::testing::WithParamInterface<bool> {};

TEST_P(LoginDialogScreens, EveryStateIsTidy) {
  const bool hiRes = GetParam();
  DataServer server;
  CMainFrame& frame = StartNetworkMode(hiRes ? QSize(480, 640) : QSize(240, 320));
  // Saves the dialog under a name made of the state and the resolution. The tidiness check can be
  // left out for a state where it does not apply, as with the wrapped notice below.
  const auto shot = [&](CDlgLogin& dialog, const char* state, bool tidy) {
    if (tidy) ExpectTidy(dialog, CDlgLogin::IDC_EDIT_ADDRESS);
    SaveUiPicture(OnScreen(dialog), QStringLiteral("login-%1-%2").arg(state, Resolution(hiRes)));
  };
  RunLogin(frame, [&](CDlgLogin& dialog) {
    // The position is taken relative to the origin of the assumed screen, so the whole dialog must
    // lie within that screen wherever its window really is.
    EXPECT_TRUE(QRect(QPoint(), AssumedScreenSize())
                    .contains(QRect(dialog.pos() - AssumedScreenOrigin(), dialog.size())));
    shot(dialog, "offline", true);
    Enter(dialog, server.port(), kUser, kPassword);
    // These states are set directly on the dialog, so the pictures do not depend on when an answer
    // arrives.
    dialog.SetStatusText(L"登录中...");
    dialog.SetProgress(0);
    shot(dialog, "logging-in", true);
    dialog.SetStatusText(L"该用户已经在其他地方登陆！");
    shot(dialog, "refused", true);
  });
  // The online state comes from the link itself and not from a text, so a real login is needed
  // here.
  LogIn(frame, server);
  RunLogin(frame, [&](CDlgLogin& dialog) {
    shot(dialog, "online", true);
    // The longest notice wraps onto the status line's second row.
    Press(dialog, CDlgLogin::IDC_BUTTON_LOGIN);
    ASSERT_EQ(Status(dialog), QStringLiteral("您已登录survey01,不能重复登录"));
    auto* status = Item<QLabel>(dialog, CDlgLogin::IDC_STATIC_STATUS);
    // The height the wrapped text needs at the label's width must fit the label, or the second row
    // would be cut off.
    EXPECT_LE(status->heightForWidth(status->width()), status->height());
    shot(dialog, "duplicate", false);
    dialog.SetStatusText(L"登录成功！");
    dialog.SetProgress(100);
    shot(dialog, "success", true);
  });
}

// Runs the test for false, the 240x320 screen, and for true, the 480x640 one.
INSTANTIATE_TEST_SUITE_P(BothScreens, LoginDialogScreens, ::testing::Bool());

}  // namespace
}  // namespace program_test
