/*
 * Runs str2str of RTKLIB so that bytes fed to one local TCP port are served as NTRIP mount point
 * MOUNT on another. The constructor returns when the process has started, which may be before it
 * listens, so CanConnect is there to poll the caster port. Feed opens its connection on first use
 * and keeps it until the destructor, which also kills and reaps the process.
 */
#include "str2str_caster.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "free_port.h"

namespace ombrix_test {

namespace {

// A connection to the port of 127.0.0.1, -1 when nothing accepts it.
int Connect(std::uint16_t port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return s;
  ::close(s);
  return -1;
}

}  // namespace

Str2Str::Str2Str(std::uint16_t port) : m_input(FreePort()) {
  const std::string program = FindProgram("str2str");
  if (program.empty()) throw std::runtime_error("str2str (package rtklib) is not installed");
  m_program = StartProgram({program, "-in", "tcpsvr://:" + std::to_string(m_input), "-out",
                            "ntripc://user:pass@:" + std::to_string(port) + "/MOUNT"});
}

Str2Str::~Str2Str() {
  if (m_feed >= 0) ::close(m_feed);
  ::kill(m_program.pid, SIGKILL);
  ::waitpid(m_program.pid, nullptr, 0);
  ::close(m_program.output);
}

bool Str2Str::Feed(const std::string& bytes) {
  // While the input port does not accept yet, the call returns false and the next one connects
  // anew.
  if (m_feed < 0) m_feed = Connect(m_input);
  // Without MSG_NOSIGNAL, sending to a program that has gone would raise SIGPIPE.
  return m_feed >= 0 && ::send(m_feed, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                            static_cast<ssize_t>(bytes.size());
}

bool CanConnect(std::uint16_t port) {
  const int s = Connect(port);
  if (s >= 0) ::close(s);
  return s >= 0;
}

}  // namespace ombrix_test
