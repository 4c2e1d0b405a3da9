// The source-table download: one HTTP request for the caster's root path,
// the answer read as it streams (TableReplyReader) until the table is
// complete, the caster closes, the caster falls silent for the silence
// time-out, or the session is stopped.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "caster_session.h"
#include "geo_env_setting.h"
#include "geo_error.h"
#include "ntrip_log.h"
#include "platform_debug.h"
#include "table_reply_reader.h"

namespace {

// How long a caster may stay silent (while connecting or sending the
// table) before the download fails: OMBRIX_NTRIP_SILENCE_MS, else 10 s.
int SilenceMilliseconds() {
  const std::optional<long> set = Geo_GetEnvNumber("OMBRIX_NTRIP_SILENCE_MS");
  return set && *set > 0 && *set <= 3600000 ? static_cast<int>(*set) : 10000;
}

// The receive pieces of the handheld's loop.
constexpr int kReceivePiece = 256;

std::string TableRequest(const char* address) {
  char request[512];
  std::snprintf(request, sizeof request,
                "GET %s%s%s%s/ HTTP/1.1\r\nHost: %s\r\n%sUser-Agent: %s/%s\r\nConnection: "
                "close\r\n\r\n",
                "", "", "", "", address, "Ntrip-Version: Ntrip/2.0\r\n", "NTRIP NtripClientPOSIX",
                "$Revision: 1.50 $");
  return request;
}

void DebugText(const std::string& text) { OutputDebugString(Geo_string(text.c_str()).c_str()); }

// Waits until `fd` is ready for `events` or the stop event is signalled:
// 1 ready, 0 time-out, -1 stopped or failed.
int WaitOrStop(int fd, short events, int stopFd, int milliseconds) {
  pollfd entries[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
  const int ready = ::poll(entries, 2, milliseconds);
  if (ready < 0 || (entries[1].revents & POLLIN) != 0) return -1;
  return ready;
}

}  // namespace

bool CasterSession::ConnectForTable(Geo_Socket& socket) {
  in_addr address{};
  std::uint16_t port = 0;
  {
    std::lock_guard guard(m_lock);
    if (::inet_pton(AF_INET, m_address, &address) != 1) {
      Geo_SetLastError(EDESTADDRREQ);
      return false;
    }
    port = static_cast<std::uint16_t>(m_port);
  }
  const int fd = static_cast<int>(socket.getHandle());
  const int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
    Geo_SetLastError(errno);
    return false;
  }
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_addr = address;
  peer.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
    if (errno != EINPROGRESS) {
      Geo_SetLastError(errno);
      return false;
    }
    const int ready = WaitOrStop(fd, POLLOUT, m_stopEvent.getHandle(), SilenceMilliseconds());
    int pending = 0;
    socklen_t length = sizeof pending;
    if (ready <= 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &length) != 0 ||
        pending != 0) {
      Geo_SetLastError(ready == 0 ? ETIMEDOUT : pending != 0 ? pending : ECANCELED);
      return false;
    }
  }
  return ::fcntl(fd, F_SETFL, flags) == 0;
}

bool CasterSession::ReceiveTable(Geo_Socket& socket, std::string& table) {
  TableReplyReader reader;
  const int silence = SilenceMilliseconds();
  for (;;) {
    const int ready =
        WaitOrStop(static_cast<int>(socket.getHandle()), POLLIN, m_stopEvent.getHandle(), silence);
    if (ready < 0) return false;
    char piece[kReceivePiece];
    const std::int32_t received = ready == 0 ? -1 : socket.recv(piece, sizeof piece, 0);
    if (received < 0) {
      WriteLog("Recv SourceTable Err: " +
               std::to_string(ready == 0 ? ETIMEDOUT : Geo_GetLastError()));
      return false;
    }
    const TableReplyReader::Status status =
        received == 0 ? reader.close() : reader.feed(piece, static_cast<std::size_t>(received));
    if (status == TableReplyReader::Status::Failed) {
      WriteLog("Recv SourceTable Err: " + std::to_string(EPROTO));
      return false;
    }
    if (status == TableReplyReader::Status::Done) {
      if (received > 0) DebugText("Find SourceTable \n");
      table = reader.table();
      return true;
    }
  }
}

int CasterSession::DownloadSourceTable() {
  Geo_Socket socket;
  std::string request;
  {
    std::lock_guard guard(m_lock);
    m_connectStatus = kConnectNone;
    if (m_socket.isOpen()) m_socket.close(false);
    if (m_stopAsked) return 0;
    if (!socket.create(GEO_SOCK_STREAM)) {
      WriteLog("SOCKET INVALID_SOCKET Err." + std::to_string(Geo_GetLastError()) +
               " \n Update SourceTable failed!");
      return 0;
    }
    m_socket = socket;
    request = TableRequest(m_address);
  }
  // Closes the connection however the download ends, under the lock, so a
  // stop never shuts down a descriptor that another socket has taken.
  auto closeSocket = [this] {
    std::lock_guard guard(m_lock);
    m_socket.close(false);
  };
  if (!ConnectForTable(socket)) {
    WriteLog("SOCKET Connect Err: " + std::to_string(Geo_GetLastError()) +
             "\n Update SourceTable failed!");
    {
      std::lock_guard guard(m_lock);
      m_connectStatus = kConnectFailed;
    }
    closeSocket();
    return 0;
  }
  if (!socket.sendAll(request.data(), static_cast<std::int32_t>(request.size()), 0)) {
    DebugText("Err = " + std::to_string(Geo_GetLastError()) + " \n");
    closeSocket();
    return 0;
  }
  std::string table;
  const bool received = ReceiveTable(socket, table);
  closeSocket();
  if (!received) return 0;
  std::lock_guard guard(m_lock);
  std::memcpy(m_rawTable.data(), table.data(), table.size());
  m_rawLength = static_cast<int>(table.size());
  return 1;
}
