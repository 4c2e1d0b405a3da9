// The source-table download: one HTTP request for the caster's root path,
// the answer read as it streams (TableReplyReader) until the table is
// complete, the caster closes, the caster falls silent for the silence
// time-out, or the session is stopped. Only an answer that is a source
// table replaces the one kept.

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "caster_connection.h"
#include "caster_request.h"
#include "caster_session.h"
#include "geo_error.h"
#include "ntrip_log.h"
#include "source_table.h"
#include "table_reply_reader.h"

namespace {

// The receive pieces of the handheld's loop.
constexpr int kReceivePiece = 256;

}  // namespace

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
    // An answer that ends without the end marker or a single record (an
    // error text, noise) is not a table: the one kept stays.
    if (status == TableReplyReader::Status::Failed ||
        (status == TableReplyReader::Status::Done && !reader.endSeen() &&
         !HoldsSourceTableRecord(reader.table()))) {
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
  if (!ConnectSocket(socket)) {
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
