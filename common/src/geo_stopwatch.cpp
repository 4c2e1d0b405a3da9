// Geo_Stopwatch over the monotonic clock, counted in nanoseconds.

#include <cerrno>
#include <ctime>

#include "geo_error.h"
#include "geo_stopwatch.h"

namespace {

std::uint64_t counterNow() {
  timespec now;
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
    Geo_SetLastError(errno);
    throw Geo_Runtime_Exception();
  }
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
         static_cast<std::uint64_t>(now.tv_nsec);
}

}  // namespace

// Mark 0 is set at once, so elapsed(0, n) measures from construction or the last reset().
Geo_Stopwatch::Geo_Stopwatch() : m_frequency(1000000000) { mark(0); }

void Geo_Stopwatch::reset() {
  m_marks.clear();
  mark(0);
}

// Marking a number again replaces its earlier time.
void Geo_Stopwatch::mark(int number) { m_marks[number] = counterNow(); }

double Geo_Stopwatch::elapsed(int first, int second) const {
  const auto a = m_marks.find(first);
  const auto b = m_marks.find(second);
  if (a == m_marks.end() || b == m_marks.end()) {
    return 0.0;
  }
  // The difference is unsigned, so `second` has to be the later mark. Marks at 2000000000 and
  // 3500000000 give 1.5 seconds.
  return static_cast<double>(b->second - a->second) / static_cast<double>(m_frequency);
}
