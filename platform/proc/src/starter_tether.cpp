/*
 * Ties a program to its starter by a pipe: a byte read from it means run on alone, its end means
 * the starter is gone. The starter opens the pipe, passes on the read end with its argument, calls
 * Started after the spawn, and later lets go or just closes. The program finds the descriptor with
 * Geo_StarterPipeOf and waits in Geo_WatchStarter.
 */
#include "starter_tether.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include "geo_number_text.h"
#include "geo_utf8.h"
#include "started_program.h"

namespace {

constexpr std::string_view kPipeArgument = "--starter-pipe=";

void CloseDescriptor(int& fd) {
  if (fd >= 0) ::close(fd);
  // The -1 makes a second close do nothing, as when the destructor follows LetGo.
  fd = -1;
}

}  // namespace

Geo_StarterTether::Geo_StarterTether() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  m_read = ends[0];
  m_write = ends[1];
}

Geo_StarterTether::~Geo_StarterTether() { Close(); }

Geo_StarterTether::Geo_StarterTether(Geo_StarterTether&& other) noexcept
    : m_read(std::exchange(other.m_read, -1)), m_write(std::exchange(other.m_write, -1)) {}

Geo_StarterTether& Geo_StarterTether::operator=(Geo_StarterTether&& other) noexcept {
  if (this != &other) {
    Close();
    m_read = std::exchange(other.m_read, -1);
    m_write = std::exchange(other.m_write, -1);
  }
  return *this;
}

void Geo_StarterTether::Close() {
  CloseDescriptor(m_read);
  CloseDescriptor(m_write);
}

std::vector<Geo_string> Geo_StarterTether::Arguments() const {
  if (m_read < 0) return {};
  return {Geo_FromUTF8(std::string(kPipeArgument) +
                       Geo_IntText(Geo_StartedProgram::kHandedDescriptor))};
}

void Geo_StarterTether::Started() { CloseDescriptor(m_read); }

void Geo_StarterTether::LetGo() {
  if (m_write >= 0) {
    const char letGo = 1;
    // The byte must go in before the close, so that the program reads it ahead of the pipe's end.
    while (::write(m_write, &letGo, 1) < 0 && errno == EINTR) {
    }
  }
  Close();
}

std::optional<int> Geo_StarterPipeOf(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.substr(0, kPipeArgument.size()) != kPipeArgument) continue;
    const std::string_view digits = argument.substr(kPipeArgument.size());
    int fd = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
    // The whole rest must be a number: "3" gives 3, while "3x" or "-1" is passed over and the
    // search goes on.
    if (error == std::errc() && end == digits.data() + digits.size() && fd >= 0) return fd;
  }
  return std::nullopt;
}

Geo_StarterWatch Geo_WatchStarter(int pipe, int stop) {
  Geo_StarterWatch watch = Geo_StarterWatch::Stopped;
  for (;;) {
    pollfd waits[] = {{stop, POLLIN, 0}, {pipe, POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // When both are ready `stop` wins, and a byte on the pipe stays unread.
    if (waits[0].revents != 0) break;
    if (waits[1].revents == 0) continue;
    char byte = 0;
    const ssize_t read = ::read(pipe, &byte, 1);
    if (read < 0 && errno == EINTR) continue;
    // A read of 0 is the pipe's end; an error other than an interruption counts as Gone too.
    watch = read == 1 ? Geo_StarterWatch::LetGo : Geo_StarterWatch::Gone;
    break;
  }
  ::close(pipe);
  return watch;
}
