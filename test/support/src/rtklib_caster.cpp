/*
 * Runs str2str of RTKLIB as an NTRIP caster that takes bytes on one local TCP port and serves them
 * as mount point MOUNT on another. The constructor returns once the caster port accepts
 * connections, and Feed then sends over a single connection opened on first use. End closes that
 * connection and kills the process, both for the destructor and for a failed start.
 */
#include "rtklib_caster.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "free_port.h"
#include "peer_program.h"
#include "wait_until.h"

namespace ombrix_test {

namespace {

// A connected socket to 127.0.0.1:`port`, -1 when nothing accepts.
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

bool CanConnect(std::uint16_t port) {
  const int s = Connect(port);
  if (s < 0) return false;
  ::close(s);
  return true;
}

RtklibCaster::RtklibCaster(std::uint16_t port) : m_port(port), m_input(FreePort()) {
  const std::string program = FindProgram("str2str");
  if (program.empty()) throw std::runtime_error("str2str (package rtklib) is not installed");
  const StartedProgram started =
      StartProgram({program, "-in", "tcpsvr://:" + std::to_string(m_input), "-out",
                    "ntripc://user:pass@:" + std::to_string(port) + "/MOUNT"});
  // Both are stored before the wait, because End needs them if the wait fails.
  m_program = started.pid;
  m_output = started.output;
  if (!WaitUntil([port] { return CanConnect(port); }, std::chrono::seconds(10))) {
    // The destructor does not run for a constructor that throws, so the process is ended here.
    End();
    throw std::runtime_error("str2str does not listen");
  }
}

RtklibCaster::~RtklibCaster() { End(); }

void RtklibCaster::End() {
  if (m_feed >= 0) ::close(m_feed);
  m_feed = -1;
  if (m_program < 0) return;
  ::kill(m_program, SIGKILL);
  ::waitpid(m_program, nullptr, 0);
  ::close(m_output);
  m_program = -1;
}

bool RtklibCaster::Feed(const std::string& bytes) {
  // A refused connection leaves -1 here, so the next call tries again.
  if (m_feed < 0) m_feed = Connect(m_input);
  // MSG_NOSIGNAL turns a connection closed by the peer into a false result instead of a SIGPIPE
  // that would end the test program. A partial send counts as failure too.
  return m_feed >= 0 && ::send(m_feed, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                            static_cast<ssize_t>(bytes.size());
}

}  // namespace ombrix_test
