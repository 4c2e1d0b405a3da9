/*
 * Times a run on a stopwatch and sleeps between polls.
 */
#include "workspace/average_clock.h"

#include <chrono>
#include <thread>

void CStopwatchAverageClock::Start() { m_watch.reset(); }

double CStopwatchAverageClock::Elapsed() {
  // Mark 1 moves at each call; mark 0 stays.
  m_watch.mark(1);
  return m_watch.elapsed(0, 1);
}

void CStopwatchAverageClock::Pause() {
  constexpr std::chrono::milliseconds kPollInterval{100};
  std::this_thread::sleep_for(kPollInterval);
}
