#include "pty_pair.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

#include "peer_program.h"
#include "wait_until.h"

namespace ombrix_test {

namespace {

// The device a link of socat's points to, once it is there; empty before.
std::string Resolved(const std::string& link) {
  char* device = ::realpath(link.c_str(), nullptr);
  if (!device) return {};
  std::string path = device;
  ::free(device);
  return path;
}

}  // namespace

PtyPair::PtyPair() {
  const std::string socat = FindProgram("socat");
  if (socat.empty()) throw std::runtime_error("socat is not installed");
  const std::string a = m_folder.join("a"), b = m_folder.join("b");
  const StartedProgram program =
      StartProgram({socat, "pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
  ::close(program.output);
  m_socat = program.pid;
  if (!WaitUntil(
          [&] { return !(m_first = Resolved(a)).empty() && !(m_second = Resolved(b)).empty(); },
          std::chrono::seconds(10))) {
    EndSocat();
    throw std::runtime_error("socat made no terminals");
  }
}

PtyPair::~PtyPair() { EndSocat(); }

void PtyPair::EndSocat() {
  if (m_socat < 0) return;
  ::kill(m_socat, SIGTERM);
  ::waitpid(m_socat, nullptr, 0);
  m_socat = -1;
}

int PtyPair::OpenRaw(const std::string& device, bool nonBlocking) {
  const int fd =
      ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | (nonBlocking ? O_NONBLOCK : 0));
  if (fd < 0) return -1;
  termios settings{};
  if (::tcgetattr(fd, &settings) == 0) {
    ::cfmakeraw(&settings);
    ::tcsetattr(fd, TCSANOW, &settings);
  }
  return fd;
}

}  // namespace ombrix_test
