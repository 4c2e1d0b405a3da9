#pragma once
// The time base of an averaging run: the time since the run started, which
// the time-out is measured against, and the pause between two polls that
// found no new fix. The workspace takes the program's clock unless it is
// given another (tests give one that runs on their own time).

#include "geo_stopwatch.h"

class AverageClock {
 public:
  virtual ~AverageClock() = default;
  virtual void Start() = 0;      // a run starts
  virtual double Elapsed() = 0;  // seconds since Start
  virtual void Pause() = 0;      // between two polls without a new fix
};

// The stopwatch (mark 0 at the start, mark 1 when asked) and 100 ms pauses.
class CStopwatchAverageClock final : public AverageClock {
 public:
  void Start() override;
  double Elapsed() override;
  void Pause() override;

 private:
  Geo_Stopwatch m_watch;
};
