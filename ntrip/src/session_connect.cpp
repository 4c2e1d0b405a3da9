// One connection of the correction session: the request for the mount
// point, the caster's status line awaited at most the silence time-out,
// and the GGA report.

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "caster_connection.h"
#include "caster_request.h"
#include "caster_session.h"
#include "geo_error.h"
#include "gga_sentence.h"
#include "ntrip_log.h"
#include "session_reply_reader.h"

namespace {

// The answer is read in pieces no larger than a status line, so that no
// correction bytes wait in the socket while the line is judged.
constexpr std::size_t kReplyPiece = SessionReplyReader::kMaxStatusBytes;

void LogError(int code) { WriteLog("Error code: " + std::to_string(code)); }

}  // namespace

int CasterSession::ConnectCaster(Geo_Socket& socket, SessionReplyReader& reply, std::string& data) {
  std::string request;
  {
    std::lock_guard guard(m_lock);
    m_connectStatus = kConnectNone;
    CloseSocket();
    SetStatus(L"Begin to Connect...");
    if (m_stopAsked) return 0;
    socket = Geo_Socket();
    if (!socket.create(GEO_SOCK_STREAM)) {
      WriteLog("SOCKET INVALID_SOCKET Err.");
      return 0;
    }
    m_socket = socket;
    request = SessionRequest(m_mountPoint, m_address, m_user, m_password);
  }
  if (!ConnectSocket(socket)) {
    LogError(Geo_GetLastError());
    std::lock_guard guard(m_lock);
    m_connectStatus = kConnectFailed;
    CloseSocket();
    return 0;
  }
  if (!socket.sendAll(request.data(), static_cast<std::int32_t>(request.size()), 0)) {
    LogError(Geo_GetLastError());
    std::lock_guard guard(m_lock);
    m_connectStatus = kConnectReceiveError;
    return 0;
  }
  if (!AwaitAcceptance(socket, reply, data)) return 0;
  // A caster that has already gone shows in the receive loop.
  SendGga(socket);
  return 1;
}

bool CasterSession::AwaitAcceptance(Geo_Socket& socket, SessionReplyReader& reply,
                                    std::string& data) {
  const int silence = SilenceMilliseconds();
  SessionReplyReader::Status status = SessionReplyReader::Status::Awaiting;
  int error = 0;
  while (status == SessionReplyReader::Status::Awaiting) {
    const int ready =
        WaitOrStop(static_cast<int>(socket.getHandle()), POLLIN, m_stopEvent.getHandle(), silence);
    if (ready < 0) return false;
    char piece[kReplyPiece];
    const std::int32_t received = ready == 0 ? -1 : socket.recv(piece, sizeof piece, 0);
    if (received < 0) {
      error = ready == 0 ? ETIMEDOUT : Geo_GetLastError();
      break;
    }
    status =
        received == 0 ? reply.close() : reply.feed(piece, static_cast<std::size_t>(received), data);
  }
  if (status == SessionReplyReader::Status::Accepted) return true;
  std::lock_guard guard(m_lock);
  if (status == SessionReplyReader::Status::Refused) {
    WriteLog(reply.statusLine());
    m_connectStatus = reply.connectStatus();
  } else {
    // Closed before a status line could be judged, or malformed.
    LogError(error != 0 ? error : status == SessionReplyReader::Status::Broken ? EPROTO : 0);
    m_connectStatus = kConnectReceiveError;
  }
  return false;
}

void CasterSession::SendGga(Geo_Socket& socket) {
  std::string gga;
  {
    std::lock_guard guard(m_lock);
    gga = m_gga;
  }
  socket.sendAll(gga.data(), static_cast<std::int32_t>(gga.size()), 0);
}

void CasterSession::BuildGgaSentence() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  const std::string sentence = GgaSentence(m_latitude, m_longitude, utc);
  sentence.copy(m_gga, sizeof m_gga - 1);
  m_gga[std::min(sentence.size(), sizeof m_gga - 1)] = '\0';
}

void CasterSession::CloseSocket() {
  if (m_socket.isOpen()) m_socket.close(false);
}
