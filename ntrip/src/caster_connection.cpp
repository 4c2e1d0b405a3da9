// Connecting to the caster and waiting on it, for both workers.

#include "caster_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <optional>

#include "caster_session.h"
#include "geo_env_setting.h"
#include "geo_error.h"

// Only 1 to 3600000 ms (one hour) is accepted, so 0, a negative value or 3600001 falls back to
// 10000. The upper limit also keeps the cast to int in range.
int SilenceMilliseconds() {
  const std::optional<long> set = Geo_GetEnvNumber("OMBRIX_NTRIP_SILENCE_MS");
  return set && *set > 0 && *set <= 3600000 ? static_cast<int>(*set) : 10000;
}

// A stop wins when both descriptors are ready, so a busy caster cannot delay it. An error or
// hang-up on `fd` also counts as ready; the caller learns of it from its next socket call.
int WaitOrStop(int fd, short events, int stopFd, int milliseconds) {
  pollfd entries[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
  const int ready = ::poll(entries, 2, milliseconds);
  if (ready < 0 || (entries[1].revents & POLLIN) != 0) return -1;
  return ready;
}

bool CasterSession::ConnectSocket(Geo_Socket& socket) {
  in_addr address{};
  std::uint16_t port = 0;
  {
    // The lock covers only the copying of the settings. JoinWorker needs it to signal a stop, so
    // holding it during the wait below would block the stop.
    std::lock_guard guard(m_lock);
    // Accepts a dotted IPv4 address only; host names are not resolved here.
    if (::inet_pton(AF_INET, m_address, &address) != 1) {
      Geo_SetLastError(EDESTADDRREQ);
      return false;
    }
    port = static_cast<std::uint16_t>(m_port);
  }
  const int fd = static_cast<int>(socket.getHandle());
  // Non-blocking mode makes connect return at once with EINPROGRESS, so that the wait can also end
  // on the stop event.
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
    // Writable means only that the attempt has finished; SO_ERROR tells whether it succeeded.
    const int ready = WaitOrStop(fd, POLLOUT, m_stopEvent.getHandle(), SilenceMilliseconds());
    int pending = 0;
    socklen_t length = sizeof pending;
    if (ready <= 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &length) != 0 ||
        pending != 0) {
      // A time-out gives ETIMEDOUT, a refused connection its own error, and a stop ECANCELED.
      Geo_SetLastError(ready == 0 ? ETIMEDOUT : pending != 0 ? pending : ECANCELED);
      return false;
    }
  }
  return ::fcntl(fd, F_SETFL, flags) == 0;
}
