// Geo_Event over a non-blocking eventfd. The counter is non-zero while the
// event is signalled: set() adds 1, reset() and a waiter of an auto-reset
// event read it back to 0. When two waiters of an auto-reset event wake on
// one set(), only the one whose read succeeds returns true; the other waits
// on for the rest of its time. A wait on several events polls all their
// descriptors at once, so it sleeps until one is set.

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <vector>

#include "geo_error.h"
#include "geo_sync.h"

namespace {

// The handheld's INFINITE.
constexpr std::uint32_t kInfinite = 0xFFFFFFFF;

[[noreturn]] void failWithErrno() {
  Geo_SetLastError(errno);
  throw Geo_Runtime_Exception();
}

// Reads the counter back to 0; false when it already was 0.
bool drain(int fd) {
  std::uint64_t count;
  if (read(fd, &count, sizeof count) == static_cast<ssize_t>(sizeof count)) {
    return true;
  }
  if (errno != EAGAIN) {
    failWithErrno();
  }
  return false;
}

}  // namespace

Geo_Event::Geo_Event(bool manualReset)
    : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_manualReset(manualReset) {
  if (m_fd < 0) {
    failWithErrno();
  }
}

Geo_Event::~Geo_Event() { close(m_fd); }

int Geo_Event::getHandle() const { return m_fd; }

void Geo_Event::set() {
  const std::uint64_t one = 1;
  // EAGAIN means the counter is at its maximum: signalled already.
  if (write(m_fd, &one, sizeof one) != static_cast<ssize_t>(sizeof one) && errno != EAGAIN) {
    failWithErrno();
  }
}

void Geo_Event::reset() { drain(m_fd); }

void Geo_Event::wait() { waitFor(kInfinite); }

bool Geo_Event::waitFor(std::uint32_t milliseconds) {
  Geo_Event* const self[] = {this};
  return Geo_WaitForAnyEvent(self, milliseconds).has_value();
}

bool Geo_Event::take() { return m_manualReset || drain(m_fd); }

std::optional<std::size_t> Geo_WaitForAnyEvent(std::span<Geo_Event* const> events,
                                               std::uint32_t milliseconds) {
  using Clock = std::chrono::steady_clock;
  const bool infinite = milliseconds == kInfinite;
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  std::vector<pollfd> entries;
  for (const Geo_Event* event : events) entries.push_back({event->m_fd, POLLIN, 0});
  for (;;) {
    int timeout = -1;
    if (!infinite) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      timeout = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
    }
    const int ready = poll(entries.data(), entries.size(), timeout);
    if (ready < 0) {
      if (errno == EINTR) {
        continue;
      }
      failWithErrno();
    }
    for (std::size_t i = 0; ready > 0 && i < entries.size(); ++i) {
      if (entries[i].revents != 0 && events[i]->take()) {
        return i;
      }
    }
    if (timeout == 0) {
      return std::nullopt;
    }
  }
}
