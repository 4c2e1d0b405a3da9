// Start-up of the socket layer. POSIX sockets need no start-up; what stays
// is the version check of the callers and the started flag they test.

#include <atomic>

#include "geo_error.h"
#include "geo_socket.h"

namespace {
std::atomic<bool> started{false};
}

void Geo_SocketStartup(std::uint16_t version) {
  if (started.load()) {
    return;
  }
  if (version != GEO_SOCKET_VERSION) {
    throw Geo_Error(GEO_ERR_WSA_VERSION);
  }
  started.store(true);
}

void Geo_SocketCleanup() { started.store(false); }

bool Geo_SocketStarted() { return started.load(); }
