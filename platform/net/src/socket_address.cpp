// Address records, name resolution and address texts of Geo_Socket.

#include "socket_address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>

#include "geo_error.h"
#include "geo_socket.h"

namespace {

// Characters the callers' address buffers hold at least: "255.255.255.255"
// and its terminator.
constexpr std::size_t kAddressTextChars = 16;
// The buffer peerText/localText read through.
constexpr std::size_t kTextBufferChars = 32;

}  // namespace

// The address is stored as given and only the port is converted, so a host-order constant must be
// converted by the caller, as Geo_Socket::bind does with htonl(INADDR_ANY).
sockaddr_in Geo_MakeAddress(std::uint32_t addressNetOrder, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = addressNetOrder;
  return address;
}

void Geo_CopyAddress(const sockaddr_in& address, wchar_t* text, std::uint16_t* port) {
  if (text != nullptr) {
    Geo_Socket::ipTextCopy(address.sin_addr.s_addr, text);
  }
  if (port != nullptr) {
    *port = ntohs(address.sin_port);
  }
}

std::uint32_t Geo_ResolveHost(const Geo_string& host) {
  const std::string name = host.toMultiByte();
  // A dotted text needs no lookup. The broadcast address parses to the same
  // all-ones value as a failure and so goes through the lookup, as it did on
  // the handheld.
  const in_addr_t dotted = inet_addr(name.c_str());
  if (dotted != INADDR_NONE) {
    return dotted;
  }
  addrinfo hints{};
  // Restricting the lookup to AF_INET is what makes the cast to sockaddr_in below valid; without
  // it an IPv6 record could come first.
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
    // getaddrinfo reports through its own return codes, not reliably through errno, so every
    // lookup failure is stored as this one number.
    Geo_SetLastError(EHOSTUNREACH);
    return GEO_NO_ADDRESS;
  }
  // Copied out before freeaddrinfo releases the list.
  const std::uint32_t first = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return first;
}

Geo_string Geo_Socket::ipText(std::uint32_t address) {
  in_addr value{};
  value.s_addr = address;
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &value, text, sizeof text);
  return Geo_string(text);
}

void Geo_Socket::ipTextCopy(std::uint32_t address, wchar_t* buffer) {
  if (buffer == nullptr) {
    return;
  }
  const Geo_string text = ipText(address);
  const std::size_t n = std::min(text.size(), kAddressTextChars - 1);
  std::wmemcpy(buffer, text.c_str(), n);
  buffer[n] = L'\0';
}

using NameQuery = int (*)(int, sockaddr*, socklen_t*);

// peerAddress and localAddress differ only in the system call they pass as `query`. On failure the
// text and port stay untouched.
static bool queryAddress(std::uint32_t handle, NameQuery query, wchar_t* text,
                         std::uint16_t* port) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (query(static_cast<int>(handle), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    Geo_SetLastError(errno);
    return false;
  }
  Geo_CopyAddress(address, text, port);
  return true;
}

bool Geo_Socket::peerAddress(wchar_t* addressText, std::uint16_t* port) {
  return queryAddress(handle, ::getpeername, addressText, port);
}

bool Geo_Socket::localAddress(wchar_t* addressText, std::uint16_t* port) {
  return queryAddress(handle, ::getsockname, addressText, port);
}

Geo_string Geo_Socket::peerText() {
  wchar_t text[kTextBufferChars] = {};
  // A failed query gives an empty text, and the reason stays in the thread's last error.
  return peerAddress(text, nullptr) ? Geo_string(text) : Geo_string();
}

Geo_string Geo_Socket::localText() {
  wchar_t text[kTextBufferChars] = {};
  return localAddress(text, nullptr) ? Geo_string(text) : Geo_string();
}
