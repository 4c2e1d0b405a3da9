// The main frame's side of the login: the answer to a login, the loss of
// the link, the reconnect that logs in again and the frames a refused
// login or a change of user leaves behind.

#include <QTimer>

#include "comm_message_types.h"
#include "comm_msghead.h"
#include "login/network_dialogs.h"
#include "main/main_frame.h"
#include "upload/server_requests.h"
#include "view/kel_mapper_view.h"

namespace {

constexpr std::uint32_t kLoginAccepted = 10;
// A successful login stays on the screen this long before its dialog closes.
constexpr int kLoginCloseMs = 1000;

// The status text of a refused login; the link is closed for each.
const wchar_t* RefusalText(std::uint32_t result) {
  switch (result) {
    case 11:
      return L"该用户名不存在！";
    case 12:
      return L"密码错误！！";
    case 13:
      return L"该用户已经在其他地方登陆！";
    case 14:
      return L"端口错误！";
    default:
      return nullptr;
  }
}

}  // namespace

void CMainFrame::OnServerDisconnect() {
  m_mapComm.setLog(false);
  if (CKel_MapperView* view = GetView()) view->ShowOnlineState(false);
  m_loginState.SetState(&CLoginState::kLinkLost);
  if (ILoginDlg* login = LoginDlg()) login->SetStatusText(L"与服务器的连接断开!");
}

void CMainFrame::OnLoginAck(const Comm_LoginAck& ack) {
  if (ack.result == kLoginAccepted) {
    m_mapComm.setIdFrom(static_cast<std::uint16_t>(ack.terminalId));
    m_mapComm.setLog(true);
    m_backupSender.OnLoggedIn();
    if (CKel_MapperView* view = GetView()) view->ShowOnlineState(true);
    m_loginState.SetState(&CLoginState::kLoggedIn);
    ILoginDlg* login = LoginDlg();
    if (!login) return;
    login->SetStatusText(L"登录成功！");
    login->SetProgress(100);
    QTimer::singleShot(kLoginCloseMs, this, [] {
      if (ILoginDlg* open = LoginDlg()) open->OnBnClickedExit();
    });
    return;
  }
  const wchar_t* refusal = RefusalText(ack.result);
  if (refusal) {
    m_mapComm.disCon();
    DropWaitingFrames();
  }
  ILoginDlg* login = LoginDlg();
  if (!login) return;
  login->SetStatusText(refusal ? refusal : L"");
  login->SetProgress(0);
}

// Frames waiting on the link were built for the account that was logged
// in, with its terminal id: after a refusal or under another user they
// must never go out. What matters of them waits in its owner's queue (the
// upload backup, the meter store) and is sent again after the next login.
// The task downloads asked for go with them: no content is taken for them
// any more.
void CMainFrame::DropWaitingFrames() {
  m_mapComm.beforeDiscon();
  m_requestedTasks.clear();
}

void CMainFrame::Reconnect() {
  if (!m_mapComm.connSvr(m_serverAddress, static_cast<std::uint16_t>(m_serverPort), true)) return;
  // The server reads the password in the clear; it is never logged here.
  SendLoginData(&m_mapComm, kCommServerId, kMsgLogin, LoginRecord(m_userName, m_password));
}

void CMainFrame::GetServerSettings(Geo_string& address, int& port, Geo_string& user) const {
  address = m_serverAddress;
  port = m_serverPort;
  user = m_userName;
}

void CMainFrame::SetServerSettings(const Geo_string& address, int port, const Geo_string& user,
                                   const Geo_string& password) {
  if (user != m_userName) DropWaitingFrames();
  m_serverAddress = address;
  m_serverPort = port;
  m_userName = user;
  m_password = password;
}
