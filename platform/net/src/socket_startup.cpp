// Start-up of the socket layer. POSIX sockets need no start-up; what stays
// is the version check of the callers and the started state they test. The
// server link and the GNSS client each start and clean up for themselves,
// so the state is a count of starts not yet cleaned up: one user's cleanup
// leaves the layer started for the other.

#include <atomic>

#include "geo_error.h"
#include "geo_socket.h"

namespace {
std::atomic<int> starts{0};
}

void Geo_SocketStartup(std::uint16_t version) {
  if (version != GEO_SOCKET_VERSION) {
    throw Geo_Error(GEO_ERR_WSA_VERSION);
  }
  starts.fetch_add(1);
}

void Geo_SocketCleanup() {
  int current = starts.load();
  while (current > 0 && !starts.compare_exchange_weak(current, current - 1)) {
  }
}

bool Geo_SocketStarted() { return starts.load() > 0; }
