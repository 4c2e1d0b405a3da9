// Making, closing and transfers of Geo_Socket over POSIX sockets.

#include "geo_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>

#include "geo_error.h"
#include "socket_address.h"

namespace {

// Largest piece one system call of sendAll/recvAll moves; the receive side
// of the handheld's stack took no more, and the drain reads the same size.
constexpr std::int32_t kTransferChunk = 4096;
// Pending connections a server socket keeps before refusing.
constexpr int kListenBacklog = 5;

// GEO_INVALID_SOCKET turns into -1 here, so a system call made without an open socket fails with
// EBADF and most methods need no check of their own.
int fdOf(std::uint32_t handle) { return static_cast<int>(handle); }

// Stores errno as the thread's last error and gives `result`.
template <class T>
T failWith(T result) {
  // errno is read here, so failWith must come straight after the failing system call; anything in
  // between could overwrite the number.
  Geo_SetLastError(errno);
  return result;
}

}  // namespace

// Overwrites the held handle without closing it, so a socket still open must be closed or detached
// first. Any type other than GEO_SOCK_DGRAM makes a TCP socket, while `type` keeps the caller's
// value even when the call fails.
bool Geo_Socket::create(std::int32_t newType) {
  const int kind = newType == GEO_SOCK_DGRAM ? SOCK_DGRAM : SOCK_STREAM;
  const int fd = ::socket(AF_INET, kind | SOCK_CLOEXEC, 0);
  handle = fd < 0 ? GEO_INVALID_SOCKET : static_cast<std::uint32_t>(fd);
  type = newType;
  if (fd < 0) {
    return failWith(false);
  }
  return true;
}

// The making operations close what they made when a later step fails, with
// the failing step's error kept for the caller.
static bool closeKeepingError(Geo_Socket& s) {
  const int saved = Geo_GetLastError();
  s.close(false);
  Geo_SetLastError(saved);
  return false;
}

bool Geo_Socket::createUdpClient() { return create(GEO_SOCK_DGRAM) || closeKeepingError(*this); }

bool Geo_Socket::createUdpServer(std::uint16_t port) {
  if (!create(GEO_SOCK_DGRAM) || !bind(port)) {
    return closeKeepingError(*this);
  }
  return true;
}

bool Geo_Socket::createTcpServer(std::uint16_t port) {
  if (!create(GEO_SOCK_STREAM) || !bind(port) || !listen(kListenBacklog)) {
    return closeKeepingError(*this);
  }
  return true;
}

bool Geo_Socket::createTcpServerOn(const Geo_string& address, std::uint16_t port) {
  // SO_REUSEADDR has to be set before bindTo, because the system looks at it when it binds; it
  // lets a restarted server take the port while old connections linger in TIME_WAIT.
  if (!create(GEO_SOCK_STREAM) || !setReuseAddress() || !bindTo(address, port) ||
      !listen(kListenBacklog)) {
    return closeKeepingError(*this);
  }
  return true;
}

bool Geo_Socket::connect(const Geo_string& host, std::uint16_t port) {
  const sockaddr_in address = Geo_MakeAddress(Geo_ResolveHost(host), port);
  if (::connect(fdOf(handle), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return failWith(false);
  }
  return true;
}

bool Geo_Socket::connectTcp(const Geo_string& host, std::uint16_t port) {
  if (!create(GEO_SOCK_STREAM) || !connect(host, port)) {
    return closeKeepingError(*this);
  }
  return true;
}

static bool setBlocking(int fd, bool blocking) {
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0) {
    return false;
  }
  const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return fcntl(fd, F_SETFL, wanted) == 0;
}

// Connects in non-blocking mode so that poll can bound the wait, then puts the socket back to
// blocking for the plain transfers. The limit covers the connection only: the name lookup runs
// before it and takes its own time. Zero or negative seconds poll once without waiting.
bool Geo_Socket::connectTimeout(const Geo_string& host, std::uint16_t port, std::int32_t seconds) {
  if (!create(GEO_SOCK_STREAM)) {
    return false;
  }
  const int fd = fdOf(handle);
  if (!setBlocking(fd, false)) {
    Geo_SetLastError(errno);
    return closeKeepingError(*this);
  }
  const sockaddr_in address = Geo_MakeAddress(Geo_ResolveHost(host), port);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EINPROGRESS) {
      Geo_SetLastError(errno);
      return closeKeepingError(*this);
    }
    // poll counts milliseconds in an int: a longer wait is as good as endless.
    const std::int64_t milliseconds = static_cast<std::int64_t>(std::max(seconds, 0)) * 1000;
    pollfd entry{fd, POLLOUT, 0};
    // With 3 seconds the limit is 3000; with 3,000,000 the product 3,000,000,000 exceeds INT_MAX
    // and is cut to 2,147,483,647, about 24 days. The product is 64-bit so that it cannot overflow
    // before the cut, and negative seconds were raised to 0 because poll takes a negative time-out
    // as endless.
    const int ready =
        ::poll(&entry, 1, static_cast<int>(std::min<std::int64_t>(milliseconds, INT_MAX)));
    if (ready <= 0) {
      Geo_SetLastError(ready == 0 ? ETIMEDOUT : errno);
      return closeKeepingError(*this);
    }
    int pending = 0;
    socklen_t length = sizeof pending;
    // Writable does not mean connected: a refused connection wakes poll too. SO_ERROR holds the
    // outcome, for example ECONNREFUSED, and it arrives in `pending`, not in errno.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &length) != 0 || pending != 0) {
      Geo_SetLastError(pending != 0 ? pending : errno);
      return closeKeepingError(*this);
    }
  }
  if (!setBlocking(fd, true)) {
    Geo_SetLastError(errno);
    return closeKeepingError(*this);
  }
  return true;
}

static bool bindAddress(Geo_Socket& s, std::uint32_t networkAddress, std::uint16_t port) {
  const sockaddr_in address = Geo_MakeAddress(networkAddress, port);
  if (::bind(fdOf(s.handle), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return failWith(false);
  }
  return true;
}

bool Geo_Socket::bind(std::uint16_t port) { return bindAddress(*this, htonl(INADDR_ANY), port); }

bool Geo_Socket::bindTo(const Geo_string& address, std::uint16_t port) {
  const std::uint32_t resolved = Geo_ResolveHost(address);
  // The broadcast address has the same value as a failed lookup, so it is turned down here as well
  // and no bind is tried.
  return resolved != GEO_NO_ADDRESS && bindAddress(*this, resolved, port);
}

bool Geo_Socket::listen(std::int32_t backlog) {
  if (::listen(fdOf(handle), backlog) != 0) {
    return failWith(false);
  }
  return true;
}

bool Geo_Socket::accept(Geo_Socket& into) { return acceptFrom(into, nullptr, nullptr); }

bool Geo_Socket::acceptFrom(Geo_Socket& into, wchar_t* addressText, std::uint16_t* port) {
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  const int fd = ::accept4(fdOf(handle), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
  if (fd < 0) {
    return failWith(false);
  }
  // attach closes whatever `into` held before, so one Geo_Socket can be reused across accepts
  // without leaking descriptors; a failed accept leaves it untouched.
  into.attach(static_cast<std::uint32_t>(fd));
  into.type = GEO_SOCK_STREAM;
  Geo_CopyAddress(peer, addressText, port);
  return true;
}

// With `drain`, unread bytes are taken off first, because closing a TCP socket with data unread
// makes Linux send a reset instead of an orderly end. The result tells only whether the drain
// emptied the socket; the handle is closed either way.
bool Geo_Socket::close(bool drain) {
  bool drained = true;
  if (drain) {
    unsigned char scratch[kTransferChunk];
    std::int32_t pending = pendingBytes();
    while (pending > 0) {
      if (!recvAll(scratch, std::min(pending, kTransferChunk), 0)) {
        break;
      }
      pending = pendingBytes();
    }
    // `pending` is -1 when the count failed and still positive after a failed read; both give
    // false.
    drained = pending == 0;
  }
  closeHandle(handle);
  handle = GEO_INVALID_SOCKET;
  return drained;
}

bool Geo_Socket::attach(std::uint32_t newHandle) {
  close(false);
  handle = newHandle;
  return true;
}

// Hands the descriptor to the caller, who must now close it; a later close() on this object no
// longer touches it.
std::uint32_t Geo_Socket::detach() {
  const std::uint32_t held = handle;
  handle = GEO_INVALID_SOCKET;
  return held;
}

void Geo_Socket::closeHandle(std::uint32_t h) {
  if (h != GEO_INVALID_SOCKET) {
    ::close(fdOf(h));
  }
}

std::int32_t Geo_Socket::send(const void* data, std::int32_t len, std::int32_t flags) {
  // A negative length is raised to 0, since converting it to size_t would give a huge count: -1
  // would become 18,446,744,073,709,551,615 on a 64-bit system.
  const ssize_t n =
      ::send(fdOf(handle), data, static_cast<std::size_t>(std::max(len, 0)), flags | MSG_NOSIGNAL);
  return n < 0 ? failWith(-1) : static_cast<std::int32_t>(n);
}

std::int32_t Geo_Socket::recv(void* buffer, std::int32_t size, std::int32_t flags) {
  const ssize_t n =
      ::recv(fdOf(handle), buffer, static_cast<std::size_t>(std::max(size, 0)), flags);
  return n < 0 ? failWith(-1) : static_cast<std::int32_t>(n);
}

std::int32_t Geo_Socket::sendTo(const void* data, std::int32_t len, std::int32_t flags,
                                const void* address, std::uint32_t addressLength) {
  const ssize_t n =
      ::sendto(fdOf(handle), data, static_cast<std::size_t>(std::max(len, 0)), flags | MSG_NOSIGNAL,
               static_cast<const sockaddr*>(address), addressLength);
  return n < 0 ? failWith(-1) : static_cast<std::int32_t>(n);
}

std::int32_t Geo_Socket::recvFrom(void* buffer, std::int32_t size, std::int32_t flags,
                                  void* address, std::uint32_t* addressLength) {
  sockaddr_in local{};
  // `addressLength` goes in as the room at `address` and comes out as the length the system gave.
  // With either pointer null, the sender goes into a local record and is dropped.
  socklen_t length = address != nullptr && addressLength != nullptr ? *addressLength : sizeof local;
  void* target = address != nullptr && addressLength != nullptr ? address : &local;
  const ssize_t n = ::recvfrom(fdOf(handle), buffer, static_cast<std::size_t>(std::max(size, 0)),
                               flags, static_cast<sockaddr*>(target), &length);
  if (n < 0) {
    return failWith(-1);
  }
  if (address != nullptr && addressLength != nullptr) {
    *addressLength = length;
  }
  return static_cast<std::int32_t>(n);
}

// On a datagram socket each piece is a datagram of its own, so 5000 bytes leave as 4096 and 904.
// After false, earlier pieces may already have been sent.
bool Geo_Socket::sendAll(const void* data, std::int32_t len, std::int32_t flags) {
  const auto* at = static_cast<const unsigned char*>(data);
  while (len > 0) {
    const std::int32_t n = send(at, std::min(len, kTransferChunk), flags);
    if (n <= 0) {
      return false;
    }
    at += n;
    len -= n;
  }
  return true;
}

bool Geo_Socket::recvAll(void* buffer, std::int32_t len, std::int32_t flags) {
  auto* at = static_cast<unsigned char*>(buffer);
  while (len > 0) {
    const std::int32_t n = recv(at, std::min(len, kTransferChunk), flags);
    // 0 is the end of the stream, and without this test the loop would spin on it. Bytes received
    // before it stay in the buffer, but their number is not reported.
    if (n <= 0) {
      return false;
    }
    at += n;
    len -= n;
  }
  return true;
}

bool Geo_Socket::sendU32(std::uint32_t value, std::int32_t flags) {
  // High byte first on the wire: 0x01020304 leaves as 01 02 03 04 whatever the machine's byte
  // order.
  const std::uint32_t wire = htonl(value);
  return sendAll(&wire, sizeof wire, flags);
}

bool Geo_Socket::recvU32(std::uint32_t* out, std::int32_t flags) {
  std::uint32_t wire = 0;
  if (out == nullptr || !recvAll(&wire, sizeof wire, flags)) {
    return false;
  }
  *out = ntohl(wire);
  return true;
}

std::int32_t Geo_Socket::sendToHost(const Geo_string& host, std::uint16_t port, const void* data,
                                    std::int32_t len, std::int32_t flags) {
  const sockaddr_in address = Geo_MakeAddress(Geo_ResolveHost(host), port);
  return sendTo(data, len, flags, &address, sizeof address);
}

std::int32_t Geo_Socket::recvFromHost(void* buffer, std::int32_t size, std::int32_t flags,
                                      wchar_t* addressText, std::uint16_t* port) {
  sockaddr_in peer{};
  std::uint32_t length = sizeof peer;
  const std::int32_t n = recvFrom(buffer, size, flags, &peer, &length);
  // Only a result above 0 fills in the sender; otherwise both targets keep what they held.
  if (n > 0) {
    Geo_CopyAddress(peer, addressText, port);
  }
  return n;
}

// FIONREAD counts the unread bytes of a stream, but on a Linux UDP socket it gives the size of the
// next datagram only.
std::int32_t Geo_Socket::pendingBytes() {
  int count = 0;
  if (::ioctl(fdOf(handle), FIONREAD, &count) != 0) {
    return failWith(-1);
  }
  return count;
}

std::int32_t Geo_Socket::waitReadable(std::int64_t microseconds) {
  return waitReadableOr(-1, microseconds);
}

std::int32_t Geo_Socket::waitReadableOr(int otherFd, std::int64_t microseconds) {
  if (!isOpen()) {
    return -1;
  }
  // poll() skips an entry with a negative descriptor.
  pollfd entries[2] = {{fdOf(handle), POLLIN, 0}, {otherFd, POLLIN, 0}};
  // 1,500,000 microseconds become 1 s and 500,000,000 ns; ppoll demands a nanosecond part below
  // one second, which this split gives for waits of 0 or more.
  const timespec wait{static_cast<time_t>(microseconds / 1000000),
                      static_cast<long>(microseconds % 1000000) * 1000};
  const int ready = ::ppoll(entries, 2, &wait, nullptr);
  if (ready < 0) {
    return failWith(-1);
  }
  // A descriptor that is not open does not make ppoll fail; it counts as ready with POLLNVAL and
  // would pass for readable without this test.
  if (ready > 0 && ((entries[0].revents | entries[1].revents) & POLLNVAL) != 0) {
    Geo_SetLastError(EBADF);
    return -1;
  }
  // The other descriptor wins when both are readable, so a steady flow of data cannot hold up a
  // cancel.
  if (otherFd >= 0 && (entries[1].revents & POLLIN) != 0) {
    return GEO_WAIT_OTHER;
  }
  return ready;
}

bool Geo_Socket::shutdown(std::int32_t how) {
  return ::shutdown(fdOf(handle), how) == 0 || failWith(false);
}

bool Geo_Socket::ioctl(unsigned long command, void* argument) {
  return ::ioctl(fdOf(handle), command, argument) == 0 || failWith(false);
}

bool Geo_Socket::setOption(std::int32_t name, const void* value, std::uint32_t length,
                           std::int32_t level) {
  return ::setsockopt(fdOf(handle), level, name, value, length) == 0 || failWith(false);
}

bool Geo_Socket::getOption(std::int32_t name, void* value, std::uint32_t* length,
                           std::int32_t level) {
  if (length == nullptr) {
    Geo_SetLastError(EFAULT);
    return false;
  }
  socklen_t size = *length;
  if (::getsockopt(fdOf(handle), level, name, value, &size) != 0) {
    return failWith(false);
  }
  *length = size;
  return true;
}

bool Geo_Socket::setReuseAddress() {
  const int on = 1;
  return setOption(SO_REUSEADDR, &on, sizeof on, SOL_SOCKET);
}

// The handheld took a time-out in milliseconds; here it is a timeval.
static bool setTimeout(Geo_Socket& s, int name, std::int32_t seconds, std::int32_t milliseconds) {
  // Both parts are joined and split anew, so milliseconds may exceed 999: 1 s and 1500 ms make
  // 2500, hence 2 s and 500,000 microseconds. A total of 0 means no time-out to the system, not an
  // immediate one.
  const std::int64_t total = static_cast<std::int64_t>(seconds) * 1000 + milliseconds;
  const timeval value{static_cast<time_t>(total / 1000),
                      static_cast<suseconds_t>(total % 1000) * 1000};
  return s.setOption(name, &value, sizeof value, SOL_SOCKET);
}

bool Geo_Socket::setRecvTimeout(std::int32_t seconds, std::int32_t milliseconds) {
  return setTimeout(*this, SO_RCVTIMEO, seconds, milliseconds);
}

bool Geo_Socket::setSendTimeout(std::int32_t seconds, std::int32_t milliseconds) {
  return setTimeout(*this, SO_SNDTIMEO, seconds, milliseconds);
}

bool Geo_Socket::setRecvBufferSize(std::int32_t bytes) {
  return setOption(SO_RCVBUF, &bytes, sizeof bytes, SOL_SOCKET);
}

bool Geo_Socket::setSendBufferSize(std::int32_t bytes) {
  return setOption(SO_SNDBUF, &bytes, sizeof bytes, SOL_SOCKET);
}
