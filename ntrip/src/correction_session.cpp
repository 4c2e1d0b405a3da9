// The correction session: the request for a mount point, the caster's
// answer, and the receive loop that brings the correction bytes to the
// serial port, sends a GGA report every 5 x interval turns and reconnects
// at most three times in a session.

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cwchar>
#include <iterator>
#include <vector>

#include "caster_connection.h"
#include "caster_session.h"
#include "geo_error.h"
#include "ntrip_log.h"
#include "session_reply_reader.h"
#include "win/window_messages.h"

namespace {

constexpr std::size_t kReceiveSize = 10240;
constexpr int kReceiveTimeoutMilliseconds = 1000;
constexpr std::uint32_t kPauseMilliseconds = 200;
constexpr int kTurnsPerGgaSecond = 5;
constexpr int kReconnections = 3;

void LogError(int code) { WriteLog("Error code: " + std::to_string(code)); }

}  // namespace

int CasterSession::StartCorrections(HWND window) {
  PrepareStart(window);
  {
    std::lock_guard guard(m_lock);
    m_receivedBytes = 0;
  }
  SaveCasterSettings();
  SendBoardInitCommands();
  std::lock_guard guard(m_lock);
  BuildGgaSentence();
  SetStatus(L"Begin to Get Data from Server...");
  LaunchWorker(NtripReceiveThread);
  return 1;
}

std::uint32_t CasterSession::NtripReceiveThread(void* session) {
  static_cast<CasterSession*>(session)->RunCorrections();
  return 0;
}

void CasterSession::RunCorrections() {
  BeginWork("Start NtripReceiver.");
  Geo_Socket socket;
  SessionReplyReader reply;
  std::string data;
  if (!ConnectCaster(socket, reply, data)) {
    ReportFirstConnectFailure();
    return;
  }
  WriteLog("Quorvi Connect Successfully.");
  {
    std::lock_guard guard(m_lock);
    SetStatus(L"Connect Server Successfully!");
    NotifyUi(NTRIP_MSG_CONNECTED);
  }
  ReceiveCorrections(socket, reply, data);
  std::lock_guard guard(m_lock);
  m_running = 0;
  NotifyUi(NTRIP_MSG_STOPPED);
  CloseSocket();
}

void CasterSession::ReportFirstConnectFailure() {
  std::lock_guard guard(m_lock);
  m_running = 0;
  CloseSocket();
  if (m_stopAsked) return;
  WriteLog("Quorvi Connect unsuccessfully!");
  switch (m_connectStatus) {
    case kConnectBadPassword:
      SetStatus(L"ERROR - Bad Password!");
      WriteLog("ERROR - Bad Password:");
      break;
    case kConnectUnauthorized:
      SetStatus(L"Unauthorized!");
      WriteLog("Unauthorized.");
      break;
    case kConnectReceiveError:
      SetStatus(L"ERROR - Socket Error!");
      WriteLog("ERROR - Socket Error:");
      break;
    default:
      SetStatus(L"Don't Receive ICY 200 OK");
      WriteLog("Don't Receive ICY 200 OK");
      break;
  }
  NotifyUi(NTRIP_MSG_STOPPED);
}

// `data` holds the bytes that came with the caster's acceptance.
void CasterSession::ReceiveCorrections(Geo_Socket& socket, SessionReplyReader& reply,
                                       std::string& data) {
  std::vector<char> piece(kReceiveSize);
  int turns = 0;
  int attempts = 0;
  Deliver(data);
  for (;;) {
    int interval = 0;
    {
      std::lock_guard guard(m_lock);
      if (m_stopAsked || m_running == 0) return;
      interval = m_ggaInterval;
    }
    if (++turns >= kTurnsPerGgaSecond * interval) {
      turns = 0;
      SendGga(socket);
      DebugText("Send GGA to caster \r\n");
    }
    const int ready = WaitOrStop(static_cast<int>(socket.getHandle()), POLLIN,
                                 m_stopEvent.getHandle(), kReceiveTimeoutMilliseconds);
    if (ready < 0 && m_stopEvent.waitFor(0)) return;
    const std::int32_t received =
        ready <= 0 ? -1 : socket.recv(piece.data(), static_cast<std::int32_t>(piece.size()), 0);
    data.clear();
    SessionReplyReader::Status status = SessionReplyReader::Status::Ended;
    if (received > 0) status = reply.feed(piece.data(), static_cast<std::size_t>(received), data);
    if (status == SessionReplyReader::Status::Accepted) {
      {
        std::lock_guard guard(m_lock);
        SetStatus(L"Connect Server Successfully!");
      }
      Deliver(data);
      if (m_stopEvent.waitFor(kPauseMilliseconds)) return;
      continue;
    }
    LogError(received > 0    ? EPROTO
             : ready == 0    ? ETIMEDOUT
             : received == 0 ? 0
                             : Geo_GetLastError());
    if (!Reconnect(socket, reply, data, attempts)) return;
    Deliver(data);
  }
}

bool CasterSession::Reconnect(Geo_Socket& socket, SessionReplyReader& reply, std::string& data,
                              int& attempts) {
  while (attempts < kReconnections) {
    ++attempts;
    WriteLog("Reconnect: " + std::to_string(attempts));
    {
      std::lock_guard guard(m_lock);
      if (m_stopAsked) return false;
      wchar_t text[64];
      std::swprintf(text, std::size(text), L"Begin to reconnect, %d Times", attempts);
      SetStatus(text);
      NotifyUi(NTRIP_MSG_RECONNECTING);
    }
    reply = SessionReplyReader();
    data.clear();
    if (ConnectCaster(socket, reply, data)) {
      std::lock_guard guard(m_lock);
      SetStatus(L"ReConnect Server Successfully!");
      return true;
    }
  }
  return false;
}
