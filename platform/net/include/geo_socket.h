#pragma once
// The socket wrapper every deliverable compiles: IPv4 TCP and UDP over
// POSIX sockets. It holds a handle and a type and nothing else; copies share
// the handle, and only close() closes it. Failures come back as results and
// leave the calling thread's last error (Geo_GetLastError) set to the
// system's error number; only Geo_SocketStartup throws.
//
// Sends always pass MSG_NOSIGNAL: a peer that went away gives EPIPE, never
// SIGPIPE. Waits use poll, names are resolved with getaddrinfo.

#include <cstdint>

#include "geo_string.h"

// Socket types as the callers pass them.
constexpr std::int32_t GEO_SOCK_STREAM = 1;
constexpr std::int32_t GEO_SOCK_DGRAM = 2;
// The handle of no socket (all bits set); also the "no address" value.
constexpr std::uint32_t GEO_INVALID_SOCKET = 0xFFFFFFFFu;
constexpr std::uint32_t GEO_NO_ADDRESS = 0xFFFFFFFFu;
// waitReadableOr's answer when the other descriptor is readable.
constexpr std::int32_t GEO_WAIT_OTHER = 2;
// The socket layer version the server link asks for (2.2).
constexpr std::uint16_t GEO_SOCKET_VERSION = 0x0202;

// Starts the socket layer; throws Geo_Error -70 when asked for another
// version than the one this layer offers (2.2). Starts are counted: every
// user pairs its start with one cleanup, and the layer counts as started
// until the last cleanup. A cleanup without a start does nothing.
void Geo_SocketStartup(std::uint16_t version);
void Geo_SocketCleanup();
bool Geo_SocketStarted();

// IPv4 address of a dotted text or, failing that, the first address the
// name lookup gives; network order; GEO_NO_ADDRESS when the lookup fails.
std::uint32_t Geo_ResolveHost(const Geo_string& host);

class Geo_Socket {
 public:
  Geo_Socket() = default;
  Geo_Socket(std::uint32_t handle, std::int32_t type) : handle(handle), type(type) {}

  // Making and closing.
  bool create(std::int32_t type);
  bool createUdpClient();
  bool createUdpServer(std::uint16_t port);
  bool createTcpServer(std::uint16_t port);
  // A listening TCP socket on one local address only, with SO_REUSEADDR.
  bool createTcpServerOn(const Geo_string& address, std::uint16_t port);
  bool connectTcp(const Geo_string& host, std::uint16_t port);
  bool connectTimeout(const Geo_string& host, std::uint16_t port, std::int32_t seconds);
  bool connect(const Geo_string& host, std::uint16_t port);
  bool bind(std::uint16_t port);  // every local address
  // One local address (dotted text or a name); fails when it does not resolve.
  bool bindTo(const Geo_string& address, std::uint16_t port);
  bool listen(std::int32_t backlog);
  bool accept(Geo_Socket& into);
  bool acceptFrom(Geo_Socket& into, wchar_t* addressText, std::uint16_t* port);
  bool close(bool drain);
  bool attach(std::uint32_t newHandle);
  std::uint32_t detach();
  std::uint32_t getHandle() const { return handle; }
  bool isOpen() const { return handle != GEO_INVALID_SOCKET; }
  static void closeHandle(std::uint32_t handle);

  // Transfers: one system call each, counts as the system gives them.
  std::int32_t send(const void* data, std::int32_t len, std::int32_t flags);
  std::int32_t recv(void* buffer, std::int32_t size, std::int32_t flags);
  std::int32_t sendTo(const void* data, std::int32_t len, std::int32_t flags, const void* address,
                      std::uint32_t addressLength);
  std::int32_t recvFrom(void* buffer, std::int32_t size, std::int32_t flags, void* address,
                        std::uint32_t* addressLength);
  // Exactly len bytes in pieces of at most 4096; false at the first call
  // that moves nothing. len <= 0 is true at once.
  bool sendAll(const void* data, std::int32_t len, std::int32_t flags);
  bool recvAll(void* buffer, std::int32_t len, std::int32_t flags);
  bool sendU32(std::uint32_t value, std::int32_t flags);
  bool recvU32(std::uint32_t* out, std::int32_t flags);
  std::int32_t sendToHost(const Geo_string& host, std::uint16_t port, const void* data,
                          std::int32_t len, std::int32_t flags);
  std::int32_t recvFromHost(void* buffer, std::int32_t size, std::int32_t flags,
                            wchar_t* addressText, std::uint16_t* port);
  std::int32_t pendingBytes();
  // Waits up to `microseconds` for bytes (or the end of the stream) to read:
  // above 0 readable, 0 time-out, below 0 failure or no socket.
  std::int32_t waitReadable(std::int64_t microseconds);
  // The same, also ending when `otherFd` (an event's descriptor; below 0
  // none) becomes readable first or at once: then GEO_WAIT_OTHER. A wait
  // that can be cancelled polls both, never one after the other.
  std::int32_t waitReadableOr(int otherFd, std::int64_t microseconds);

  // Control and options; true when the system call returned 0. Option
  // names and levels are the system's own (SOL_SOCKET, SO_RCVBUF...).
  bool shutdown(std::int32_t how);
  bool ioctl(unsigned long command, void* argument);
  bool setOption(std::int32_t name, const void* value, std::uint32_t length, std::int32_t level);
  bool getOption(std::int32_t name, void* value, std::uint32_t* length, std::int32_t level);
  bool setReuseAddress();
  bool setRecvTimeout(std::int32_t seconds, std::int32_t milliseconds);
  bool setSendTimeout(std::int32_t seconds, std::int32_t milliseconds);
  bool setRecvBufferSize(std::int32_t bytes);
  bool setSendBufferSize(std::int32_t bytes);

  // Addresses: dotted text into a buffer of at least 16 characters.
  bool peerAddress(wchar_t* addressText, std::uint16_t* port);
  bool localAddress(wchar_t* addressText, std::uint16_t* port);
  Geo_string peerText();
  Geo_string localText();
  static Geo_string ipText(std::uint32_t address);
  static void ipTextCopy(std::uint32_t address, wchar_t* buffer);

  std::uint32_t handle = GEO_INVALID_SOCKET;  // the descriptor, or GEO_INVALID_SOCKET
  std::int32_t type = GEO_SOCK_STREAM;        // GEO_SOCK_STREAM or GEO_SOCK_DGRAM
};
