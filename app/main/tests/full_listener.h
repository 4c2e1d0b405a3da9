#pragma once
// A listener on 127.0.0.1 that never answers a further connection: a
// silent server, as a peer that drops packets would be.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace program_test {

// A listener whose accept queue is full: a further connection is never
// answered.
class FullListener {
 public:
  FullListener() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    listen(m_listener, 0);
    m_port = ntohs(address.sin_port);
    // Connect until one connection stays unanswered: the queue is full.
    for (int i = 0; i < 16; ++i) {
      const int client = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      m_clients.push_back(client);
      connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
      pollfd entry{client, POLLOUT, 0};
      if (poll(&entry, 1, 500) == 0) {
        m_full = true;
        break;
      }
    }
  }
  ~FullListener() {
    for (int client : m_clients) close(client);
    close(m_listener);
  }
  FullListener(const FullListener&) = delete;
  FullListener& operator=(const FullListener&) = delete;

  std::uint16_t port() const { return m_port; }
  bool full() const { return m_full; }

 private:
  int m_listener = socket(AF_INET, SOCK_STREAM, 0);
  std::uint16_t m_port = 0;
  std::vector<int> m_clients;
  bool m_full = false;
};

}  // namespace program_test
