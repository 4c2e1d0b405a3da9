/*
 * Joins two pseudo-terminals through a socat process; one is reached by its path, the other is
 * held open here to collect what arrives.
 */
#include "pty_pair.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "peer_program.h"

namespace ombrix_test {

PtyPair::PtyPair() {
  const std::string program = FindProgram("socat");
  if (program.empty()) throw std::runtime_error("socat is not installed");
  const std::string peerPath = m_folder.join("peer");
  const StartedProgram started = StartProgram(
      {program, "pty,raw,echo=0,link=" + m_portPath, "pty,raw,echo=0,link=" + peerPath});
  m_socat = started.pid;
  ::close(started.output);
  // socat makes the links some time after it starts, so both are awaited, for at most 500 steps of
  // 10 ms, about 5 seconds.
  for (int i = 0; i < 500 && (::access(m_portPath.c_str(), F_OK) != 0 ||
                              ::access(peerPath.c_str(), F_OK) != 0);
       ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Nonblocking mode is what lets received() return when no more bytes are waiting.
  m_peer = ::open(peerPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (m_peer < 0) throw std::runtime_error("socat made no pseudo-terminals");
}

PtyPair::~PtyPair() {
  ::close(m_peer);
  ::kill(m_socat, SIGTERM);
  ::waitpid(m_socat, nullptr, 0);
}

const std::string& PtyPair::received() {
  char piece[4096];
  // The loop ends on end-of-file or an error, which includes "nothing there yet"; the text grows
  // from call to call.
  for (ssize_t n; (n = ::read(m_peer, piece, sizeof piece)) > 0;) m_received.append(piece, n);
  return m_received;
}

}  // namespace ombrix_test
